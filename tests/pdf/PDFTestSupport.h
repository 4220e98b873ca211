#pragma once
// A folder for the documents a test writes; when the test ends, every PDF in
// it must pass qpdf's check and render with poppler without a complaint.
#include "pdf/PDFUnit.h"
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class PDFDocumentTest : public ::testing::Test {
protected:
    void TearDown() override;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // A writer that opens nothing when it is destroyed and dates its documents
    // 15 January 2020, 09:30:00, five hours behind Universal Time.
    static std::unique_ptr<TPDFObject> makeWriter();
    static QDateTime fixedTime();
    static std::string readBytes(const QString& file);
    // Lines ended by CR LF, without their line ends.
    static std::vector<std::string> lines(const std::string& bytes);

private:
    QTemporaryDir dir_;
};

// qpdf --check and pdftoppm, both quiet and successful.
void ExpectValidPDF(const QString& file);
