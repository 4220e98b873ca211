#pragma once
// Chooses the sections of a chart document in its dialog (Print Chart
// Document or Save PDF File), as the user ticks them.
#include <QCheckBox>
#include <algorithm>
#include <initializer_list>

// Ticks the `chosen` sections and clears every other.
template <typename DocumentForm>
void TickOnly(DocumentForm& d, std::initializer_list<QCheckBox*> chosen)
{
    for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                           d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
        box->setChecked(std::find(chosen.begin(), chosen.end(), box) != chosen.end());
}
