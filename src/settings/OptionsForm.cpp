/*
 * Describes the Options window's sixteen check boxes in one table, tying each to its control name,
 * caption, stored value name and OptionFlags member, and derives from it the yes/no settings table
 * used to load and save them. TOptionsForm keeps checked_ and enabled_ arrays indexed by
 * OptionBox. Every state change goes through SetChecked, which runs React for the cross-box rules
 * and then emits changed, so a single change can cascade into further SetChecked calls.
 * ApplyOptions and TreeViewButtonClick carry the window's state into ListSettings.
 */
#include "settings/OptionsForm.h"

#include "settings/SettingsKey.h"

namespace tabulo {

namespace {

// Disabled while "List folders only" is checked.
constexpr OptionBox kFoldersOnlyDisables[] = {
    OptionBox::IgnoreEmpty, OptionBox::FolderHeader, OptionBox::FolderSummary,       OptionBox::ResetCounter,
    OptionBox::ShortFNames, OptionBox::KB,           OptionBox::IgnoreMaxColumnSize,
};

}  // namespace

// Entries follow the OptionBox order, so entry i describes the box whose Index is i;
// OptionsSettings derives each box's write order from that position.
const std::array<OptionBoxInfo, kOptionBoxCount>& OptionBoxes() {
    static const std::array<OptionBoxInfo, kOptionBoxCount> boxes{{
        {OptionBox::KB, "cbKB", "Sizes as KB", "KB", &OptionFlags::KB},
        {OptionBox::IgnoreEmpty, "cbIgnoreEmptyFolders", "Ignore empty folders", "IgnoreEmpty",
         &OptionFlags::IgnoreEmpty},
        {OptionBox::ShortFNames, "cbShortFNames", "DOS (8.3) filenames", "ShortFNames", &OptionFlags::ShortFNames},
        {OptionBox::FoldersOnly, "cbDirectoriesOnly", "List folders only", "FoldersOnly", &OptionFlags::FoldersOnly},
        {OptionBox::LowerCase, "cbLowerCase", "All names as lowercase", "LowerCase", &OptionFlags::LowerCase},
        {OptionBox::UpperCase, "cbUpperCase", "All names as uppercase", "UpperCase", &OptionFlags::UpperCase},
        {OptionBox::VolumeLabel, "cbIncludeVolumeLabel", "Include volume label", "VolumeLabel",
         &OptionFlags::VolumeLabel},
        {OptionBox::FolderSummary, "cbIncFolderSummary", "Include folder summary", "FolderSummary",
         &OptionFlags::FolderSummary},
        {OptionBox::FolderHeader, "cbIncFolderHeader", "Include folder header", "FolderHeader",
         &OptionFlags::FolderHeader},
        {OptionBox::ResetCounter, "cbResetCounter", "Reset counter for each folder", "ResetCounter",
         &OptionFlags::ResetCounter},
        {OptionBox::TotalSummary, "cbIncTotalSummary", "Include total summary", "TotalSummary",
         &OptionFlags::TotalSummary},
        {OptionBox::IgnoreMaxColumnSize, "cbIgnoreMaxColumnSize", "Ignore max column size", "IgnoreMaxColumnSize",
         &OptionFlags::IgnoreMaxColumnSize},
        {OptionBox::FullPath, "cbFullPath", "Full path", "FullPath", &OptionFlags::FullPath},
        {OptionBox::DosLikeListing, "cbDosLikeListing", "Dos-like dir listing", "DosLikeListing",
         &OptionFlags::DosLikeListing},
        {OptionBox::ZipContent, "cbZipContent", "Include archive contents", "ZipContent", &OptionFlags::ZipContent},
        {OptionBox::TreeViewMode, "cbTreeViewMode", "TreeView mode", "TreeViewMode", &OptionFlags::TreeViewMode},
    }};
    return boxes;
}

// Built once on first use: one row per box, named by storedAs, with its default taken from a
// default-constructed OptionFlags.
const SettingTable<TOptionsForm>& OptionsSettings() {
    static const SettingTable<TOptionsForm> table = [] {
        // Position of each box (in write order) in the read order.
        constexpr int kReadOrder[kOptionBoxCount] = {
            1,   // KB
            2,   // IgnoreEmpty
            3,   // ShortFNames
            4,   // FoldersOnly
            5,   // LowerCase
            16,  // UpperCase
            6,   // VolumeLabel
            7,   // FolderSummary
            8,   // FolderHeader
            9,   // ResetCounter
            10,  // TotalSummary
            15,  // IgnoreMaxColumnSize
            11,  // FullPath
            12,  // DosLikeListing
            13,  // ZipContent
            14,  // TreeViewMode
        };
        const OptionFlags defaults;
        SettingTable<TOptionsForm> t;
        for (int i = 0; i < kOptionBoxCount; ++i) {
            const OptionBoxInfo& info = OptionBoxes()[static_cast<std::size_t>(i)];
            const OptionBox box = info.box;
            t.push_back({
                .name = info.storedAs,
                .kind = SettingKind::YesNo,
                .defaultValue = std::int32_t{defaults.*info.flag ? 1 : 0},
                .readOrder = kReadOrder[i],
                .writeOrder = i + 1,
                .set = [box](TOptionsForm& f, const SettingValue& v) { f.SetChecked(box, v.integer != 0); },
                .get =
                    [box](const TOptionsForm& f) {
                        return SettingValue{f.Checked(box) ? 1 : 0, {}};
                    },
            });
        }
        return t;
    }();
    return table;
}

TOptionsForm::TOptionsForm() {
    enabled_.fill(true);
    // checked_ starts all false and SetChecked reacts only to a change, so boxes whose default is
    // unchecked trigger no reaction. Both rules are therefore run explicitly afterwards.
    ApplyDefaults(OptionsSettings(), *this);
    ApplyFoldersOnlyRule();
    ApplyTreeViewRule();
}

void TOptionsForm::Click(OptionBox box) {
    // Clicks on a disabled box are ignored.
    if (!Enabled(box)) return;
    SetChecked(box, !Checked(box));
}

void TOptionsForm::SetChecked(OptionBox box, bool checked) {
    // An unchanged state runs no reaction and emits nothing. That also ends the lower/upper
    // exclusion: unchecking the other box finds it unchecked and reacts no further.
    if (checked_[Index(box)] == checked) return;
    checked_[Index(box)] = checked;
    React(box);
    // Emitted after the reaction, and nested SetChecked calls emit too, so one click can emit
    // changed several times.
    changed.Emit();
}

void TOptionsForm::React(OptionBox box) {
    switch (box) {
        case OptionBox::FoldersOnly:
        // A click on FullPath reruns the rule, although the rule itself reads only FoldersOnly.
        case OptionBox::FullPath:
            ApplyFoldersOnlyRule();
            break;
        case OptionBox::FolderHeader:
        case OptionBox::FolderSummary:
            // Unchecking the header while the summary is already unchecked also unchecks
            // ResetCounter, which emits its own change.
            if (!Checked(OptionBox::FolderHeader) && !Checked(OptionBox::FolderSummary)) {
                SetChecked(OptionBox::ResetCounter, false);
            }
            break;
        case OptionBox::TreeViewMode:
            ApplyTreeViewRule();
            break;
        case OptionBox::LowerCase:
            if (Checked(OptionBox::LowerCase)) SetChecked(OptionBox::UpperCase, false);
            break;
        case OptionBox::UpperCase:
            if (Checked(OptionBox::UpperCase)) SetChecked(OptionBox::LowerCase, false);
            break;
        default:
            break;
    }
}

void TOptionsForm::ApplyFoldersOnlyRule() {
    const bool foldersOnly = Checked(OptionBox::FoldersOnly);
    for (OptionBox b : kFoldersOnlyDisables)
        enabled_[Index(b)] = !foldersOnly;
    // Leaving folders-only first re-enables IgnoreMaxColumnSize with the others; the tree-view
    // rule then sets it back to follow TreeViewMode.
    if (!foldersOnly) ApplyTreeViewRule();
    mainWindowControlsEnabled_ = !foldersOnly;
    // Emitted every time the rule runs, even if the enabled state did not change.
    mainWindowControlsEnabled.Emit(!foldersOnly);
}

void TOptionsForm::ApplyTreeViewRule() {
    // Only the enabled state changes; a disabled IgnoreMaxColumnSize keeps its checked value, and
    // ApplyOptions still copies it.
    enabled_[Index(OptionBox::IgnoreMaxColumnSize)] = Checked(OptionBox::TreeViewMode);
}

void TOptionsForm::Show(const ListSettings& settings) {
    // Only ResetCounter comes from the run settings; every other box keeps the window's own state.
    SetChecked(OptionBox::ResetCounter, settings.ListOptions.ResetCounter);
    ApplyTreeViewRule();
    // Emitted even when nothing changed, so listeners refresh on each opening.
    changed.Emit();
}

void TOptionsForm::LoadOptions(SettingsStore& store, std::string_view profile) {
    LoadGroup(store, GroupKey(profile, "Options"), OptionsSettings(), *this, profile.empty());
}

void TOptionsForm::SaveOptions(SettingsStore& store, std::string_view profile) const {
    SaveGroup(store, GroupKey(profile, "Options"), OptionsSettings(), *this, profile.empty());
}

// Since each SetChecked reacts, a later box can undo an earlier one: flags with both LowerCase and
// UpperCase set end with only UpperCase checked, because UpperCase is set after LowerCase and
// unchecks it.
void TOptionsForm::SetBoxesFrom(const OptionFlags& flags) {
    // In write order the folder header and summary come before the counter, whose own value
    // therefore stands at the end.
    for (const OptionBoxInfo& info : OptionBoxes())
        SetChecked(info.box, flags.*info.flag);
}

void ApplyOptions(const TOptionsForm& form, ListSettings& settings, bool& treeViewButtonDown) {
    OptionFlags& list = settings.ListOptions;
    for (const OptionBoxInfo& info : OptionBoxes())
        list.*info.flag = form.Checked(info.box);
    list.ArchiveMembers = false;
    treeViewButtonDown = list.TreeViewMode;
    settings.ArchiveOptions = SetArchiveOptions(list);
    // Set after SetArchiveOptions, so the archive record's tree-view mode matches the button
    // whatever that call produced.
    settings.ArchiveOptions.TreeViewMode = treeViewButtonDown;
}

void TreeViewButtonClick(TOptionsForm& form, ListSettings& settings, bool down) {
    // SetChecked reruns the tree-view rule and emits changed. Both records are updated directly,
    // without a full ApplyOptions.
    form.SetChecked(OptionBox::TreeViewMode, down);
    settings.ListOptions.TreeViewMode = down;
    settings.ArchiveOptions.TreeViewMode = down;
}

}  // namespace tabulo
