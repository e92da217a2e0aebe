#pragma once

#include <QString>

namespace printing {

struct DescriptionEdition;

// "Devis DV26013 - Martin Pierre.pdf": the edition's title without its
// quotes, then the third party's name, with what a file name cannot hold
// left out.
QString pdfFileName(const DescriptionEdition& edition);

// The file an edition to the PDF printer writes. The pages go to a
// temporary file beside the chosen one, renamed over it once complete, so a
// stopped or failed edition leaves the folder as it was.
class PdfFile {
public:
    ~PdfFile();
    // Asks the file through the file dialog, in the folder last used. False
    // when the user cancelled or refused to replace a file, or when the
    // folder cannot be written (said in a message).
    bool choose(const DescriptionEdition& edition);
    QString temporaryPath() const { return temporary_; }
    QString path() const { return path_; }
    // The complete pages take the chosen name; false, with a message, when
    // they cannot.
    bool commit();
    void discard();

private:
    QString path_;
    QString temporary_;
};

} // namespace printing
