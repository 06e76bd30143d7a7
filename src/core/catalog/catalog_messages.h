#pragma once
// Fixed texts of the category and keyword commands and dialogs, shared by
// the core operations and the windows that show them.

namespace lanshan::catalog::messages {

// Category input boxes (tree pop-up menu and the category dialog).
inline constexpr char kTreeAddCategoryCaption[] = "新增分类栏目　";
inline constexpr char kTreeAddCategoryPrompt[] = "请输入分类栏目名:　";
inline constexpr char kTreeRenameCategoryCaption[] = "修改分类栏目　";
inline constexpr char kTreeRenameCategoryPrompt[] = "请输入新的分类栏目名:　";
inline constexpr char kDialogAddCategoryCaption[] = "新增分类栏目 ";
inline constexpr char kDialogAddCategoryPrompt[] = "请输入分类栏目名:  ";
inline constexpr char kDialogRenameCategoryCaption[] = "修改分类栏目  ";
inline constexpr char kDialogRenameCategoryPrompt[] = "请输入新的分类栏目名:  ";

inline constexpr char kCategoryNameEmpty[] = "分类栏目名不能为空!";
inline constexpr char kRenameCategoryError[] = "修改分类栏目名出错:";
inline constexpr char kDeleteCategoryError[] = "删除分类栏目出错:";
inline constexpr char kTreeCategoryHasKeywords[] =
    "分类栏目中包含有关键词,不能删除.请先删除该分类栏目下所属的关键词!";
inline constexpr char kLoadTreeError[] = "刷新关键词列表出错:";

// Tree selection checks.
inline constexpr char kSelectCategoryToRename[] = "请先选中要修改的分类栏目!";
inline constexpr char kSelectCategoryNameToRename[] = "请先选中要修改的分类栏目名!";
inline constexpr char kSelectCategoryToDelete[] = "请先选中要删除的分类栏目!";
inline constexpr char kSelectCategoryNameToDelete[] = "请先选中要删除的分类栏目名!";
inline constexpr char kSelectCategoryFirst[] = "请先选择好分类栏目!";
inline constexpr char kSelectKeywordToEdit[] = "请先选中要修改的关键词!";
inline constexpr char kSelectKeywordToDelete[] = "请选择要删除的关键词!";

// Keyword dialog.
inline constexpr char kKeywordNote[] = "注意：多个词条间用空格隔开。";
inline constexpr char kAddKeywordCaption[] = "新增关键词";
inline constexpr char kEditKeywordCaption[] = "修改关键词";
inline constexpr char kKeywordEmpty[] = "关键词不能为空!";
inline constexpr char kSaveKeywordError[] = "保存关键词时出错:";
inline constexpr char kDeleteKeywordError[] = "删除关键词出错:";

// Keyword manager.
inline constexpr char kAll[] = "全部";
inline constexpr char kEnabledState[] = "已启用";
inline constexpr char kDisabledState[] = "未启用";
inline constexpr char kAddCategoryFirst[] = "请先新增分类栏目[点击窗口最上面的管理分类栏目]!";
inline constexpr char kDeleteKeywordConfirmCaption[] = "删除关键词确认";
inline constexpr char kBatchDeleteConfirmCaption[] = "批量删除关键词确认";
inline constexpr char kTickForEnabled[] = "请先勾选需要批量修改启用状态的关键词!";
inline constexpr char kTickForCategory[] = "请先勾选需要批量修改分类栏目的关键词!";
inline constexpr char kTickForSource[] = "请先勾选需要批量修改采集来源的关键词!";
inline constexpr char kTickForDelete[] = "请先勾选需要批量删除的关键词!";

} // namespace lanshan::catalog::messages
