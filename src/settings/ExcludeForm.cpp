/*
 * Implements the sorted multi-select list boxes and the Exclusions window that edits three of
 * them. ExclusionListBox keeps items_, selected_ and itemIndex_ in step: every insert into or
 * erase from items_ is mirrored in selected_, and the focus index is shifted to stay on the same
 * entry or clamped. TExcludeForm fills its boxes from ListSettings in Show, lets the Add, Remove
 * and double-click handlers edit them, and writes them back only in btnOkClick; Cancel restores
 * only the subfolder check box, because the next Show reassigns the lists anyway.
 */
#include "settings/ExcludeForm.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "settings/RegistryTree.h"

namespace tabulo {

void ExclusionListBox::Assign(const std::vector<std::string>& entries) {
    items_ = entries;
    // stable_sort keeps entries that compare equal without case in their incoming order. Assign
    // does not remove duplicates.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const std::string& a, const std::string& b) { return LessIgnoreCase(a, b); });
    selected_.assign(items_.size(), false);
    itemIndex_ = -1;
}

bool ExclusionListBox::AddUnique(const std::string& entry) {
    // The duplicate test uses EqualIgnoreCase, which compares Unicode upper-case forms, while
    // placement uses LessIgnoreCase.
    for (const std::string& item : items_) {
        if (utf8::EqualIgnoreCase(item, entry)) return false;
    }
    // upper_bound puts the new entry after any entries that sort equal to it. Items {"a", "c"}
    // with entry "b" give index 1.
    const auto at = std::upper_bound(items_.begin(), items_.end(), entry,
                                     [](const std::string& a, const std::string& b) { return LessIgnoreCase(a, b); });
    const auto index = at - items_.begin();
    items_.insert(at, entry);
    selected_.insert(selected_.begin() + index, false);
    // Keeps the focus on the same entry: a focus of 1 on "c" becomes 2. A focus of -1 stays -1
    // because index is never negative.
    if (itemIndex_ >= index) ++itemIndex_;
    return true;
}

void ExclusionListBox::SetSelected(int index, bool selected) {
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < static_cast<int>(items_.size())) selected_[static_cast<std::size_t>(index)] = selected;
}

void ExclusionListBox::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

void ExclusionListBox::RemoveSelected() {
    // Walking from the end means an erase never shifts an index that is still to be visited.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (!selected_[i]) continue;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(i));
        // A focus after the removed entry moves up one. A focus on a removed entry keeps its
        // index, which now names the next entry.
        if (itemIndex_ > static_cast<int>(i)) --itemIndex_;
    }
    // Clamps to the new last entry; an emptied list gives -1.
    if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = static_cast<int>(items_.size()) - 1;
}

void ExclusionListBox::RemoveCurrent() {
    if (itemIndex_ < 0 || itemIndex_ >= static_cast<int>(items_.size())) return;
    items_.erase(items_.begin() + itemIndex_);
    selected_.erase(selected_.begin() + itemIndex_);
    // With three entries and focus 2, the list shrinks to two and the focus becomes 1.
    if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = static_cast<int>(items_.size()) - 1;
}

ExclusionListBox& TExcludeForm::List(Tab tab) {
    switch (tab) {
        case Tab::Extensions:
            return lbExtension;
        case Tab::Filenames:
            return lbFilename;
        case Tab::Folders:
            break;
    }
    // Folders, and any other value, select the folder list.
    return lbFolder;
}

void TExcludeForm::Show(const ListSettings& settings) {
    lbFolder.Assign(settings.ExcludedFolders);
    lbFilename.Assign(settings.ExcludedFileNames);
    lbExtension.Assign(settings.ExcludedExtensions);
    cbExcludeAllSubfolders = settings.ExcludeAllSubfolders;
    // Remembered so that btnCancelClick can restore the check box.
    shownExcludeAllSubfolders_ = cbExcludeAllSubfolders;
}

void TExcludeForm::btnOkClick(ListSettings& settings) {
    settings.ExcludedExtensions = lbExtension.Items();
    settings.ExcludedFileNames = lbFilename.Items();
    settings.ExcludedFolders = lbFolder.Items();
    settings.ExcludeAllSubfolders = cbExcludeAllSubfolders;
    ebExtension.clear();
    ebFilename.clear();
}

void TExcludeForm::btnCancelClick() {
    // The list boxes are left edited here; the next Show replaces them from the settings.
    cbExcludeAllSubfolders = shownExcludeAllSubfolders_;
    ebExtension.clear();
    ebFilename.clear();
}

bool TExcludeForm::KeyPress(Tab, char32_t key, UserDialogs& dialogs) {
    // The tab is not consulted; every key except '*' and '?' is accepted.
    if (key != U'*' && key != U'?') return true;
    dialogs.Beep();
    return false;
}

void TExcludeForm::btnFolderClick(UserDialogs& dialogs) {
    // The optional is empty when the browser was cancelled; an empty path is still added.
    if (const std::optional<std::string> folder = dialogs.ChooseFolder("Exclude: Select folder", {}))
        AddFolder(*folder);
}

bool TExcludeForm::AddEnabled(Tab tab) const {
    switch (tab) {
        case Tab::Extensions:
            return !ebExtension.empty();
        case Tab::Filenames:
            return !ebFilename.empty();
        case Tab::Folders:
            break;
    }
    // The folder tab's add path goes through the browser, so it is always enabled.
    return true;
}

void TExcludeForm::btnExtensionClick() {
    if (ebExtension.empty()) return;
    // "txt" becomes ".txt", while ".txt" is kept as it is. The empty check comes first so
    // ebExtension[0] is always in range.
    lbExtension.AddUnique(ebExtension[0] == '.' ? ebExtension : "." + ebExtension);
    ebExtension.clear();
}

void TExcludeForm::btnFilenameClick() {
    if (ebFilename.empty()) return;
    // File names are added as typed, without any normalising.
    lbFilename.AddUnique(ebFilename);
    ebFilename.clear();
}

void TExcludeForm::AddFolder(const std::string& path) {
    lbFolder.AddUnique(path);
}

void TExcludeForm::btnRemoveClick(Tab tab) {
    List(tab).RemoveSelected();
}

void TExcludeForm::ListDoubleClick(Tab tab) {
    List(tab).RemoveCurrent();
}

}  // namespace tabulo
