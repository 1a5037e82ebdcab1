/*
 * Fills the document with the welcome page: an Arial heading and two Arial paragraphs whose line
 * breaks are "\r". The page is laid out once all its text is added.
 */
#include "app/WelcomeText.h"

namespace tabulo {

void WriteWelcomeText(OutputDocument& document) {
    document.AddArialHeading("Tabulo Pro 3.3");
    document.AddArialBold(
        "\rTabulo Pro is a useful utility for creating\ra list of files and folders, a feature missing\r"
        "in your file manager.\r");
    document.AddArialText(
        "Right-click on any folder in your file manager and\rchoose \"Tabulo\" under \"Open With\", or select "
        "a disk\ror folder in the navigator treeview and click the OK button.\r");
    document.LayOut();
}

}  // namespace tabulo
