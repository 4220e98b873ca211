#pragma once
// A count read from the settings or a project file, chosen in a list that
// offers only some counts (the chart count: 1 to 40 stitches an inch).
#include <string>

class QComboBox;

// Selects the entry whose text is `count`. A count the list does not offer
// (7 in a list of 6 and 8) selects the listed count nearest to it, the finer
// of two as near; a text that is no count selects the entry `fallback`.
void SelectNearestCount(QComboBox* list, const std::string& count, const std::string& fallback);
