// Clearing chosen data as the clear-data dialog does, with its texts and rules.
#include "cli/cli_install.h"
#include "cli/commands.h"

#include "core/store/clear_data.h"
#include "core/store/startup_database.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lanshan::cli {

namespace {

constexpr char kUsage[] =
    "usage: lanshan-cli clear DIR --before yyyy-MM-dd [--kinds 新闻,博客,论坛,贴吧,微博,订阅新闻]\n"
    "         [--origin 全部|非自定义信息来源网站|自定义信息来源网站]\n"
    "         [--catalogue 关键词,关键词分类和栏目,常用网站,自定义信息源网站]\n";

// Status 2 marks bad arguments; 1 is kept for refusals and failures.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Adds each comma-separated name that belongs to the group; false at the first that does not.
bool AddObjects(std::string_view list, bool catalogue, std::vector<store::ClearObject>& objects) {
  // For "新闻,博客", the first round takes "新闻" and drops through the comma. The second finds no comma
  // and takes the rest, then returns true. An empty list or doubled comma sends an empty name to
  // ClearObjectNamed like any other.
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<store::ClearObject> object = store::ClearObjectNamed(name);
    // The group must match IsLostForGood. A name that is not lost for good is refused under
    // --catalogue, and one that is lost for good is refused under --kinds.
    if (!object || store::IsLostForGood(*object) != catalogue) {
      std::fprintf(stderr, "不能清除的对像：%.*s\n", static_cast<int>(name.size()), name.data());
      return false;
    }
    objects.push_back(*object);
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

} // namespace

int RunClear(const std::vector<std::string>& args) {
  // args[0] is DIR and must not look like an option.
  if (args.empty() || args[0].rfind("--", 0) == 0) return Usage();
  store::ClearRequest request;
  bool haveBefore = false;
  // Options come in pairs after DIR, and an option with no value left is a usage error. A repeated
  // --before or --origin keeps the last value, while --kinds and --catalogue both append to the
  // same list.
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage();
    const std::string& option = args[i];
    const std::string& value = args[i + 1];
    if (option == "--before") {
      if (!store::IsDayText(value)) {
        std::fprintf(stderr, "发布时间必须是 yyyy-MM-dd 格式的日期：%s\n", value.c_str());
        return 2;
      }
      request.before = value;
      haveBefore = true;
    } else if (option == "--kinds" || option == "--catalogue") {
      if (!AddObjects(value, option == "--catalogue", request.objects)) return 2;
    } else if (option == "--origin") {
      const auto origin = store::ClearOriginNamed(value);
      if (!origin) {
        std::fprintf(stderr, "采集来源网站只能是 全部、非自定义信息来源网站 或 自定义信息来源网站：%s\n",
                     value.c_str());
        return 2;
      }
      request.origin = *origin;
    } else {
      return Usage();
    }
  }
  if (!haveBefore) return Usage();
  // The dialog's own refusals, before the database is touched.
  if (const std::string refusal = store::CheckClearRequest(request); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }

  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  store::OpenOutcome opened = store::OpenNewsDatabase(appDir);
  // The open error is appended after ": " only when it has text.
  if (opened.kind != store::OpenOutcome::Kind::Opened) {
    std::fprintf(stderr, "无法打开数据库 %s%s%s\n", appDir.c_str(), store::kDatabaseFile,
                 opened.error.empty() ? "" : (": " + opened.error).c_str());
    return 1;
  }
  const store::ClearOutcome outcome = store::ClearData(*opened.db, request);
  // Each step prints its caption, a tab and the rows removed. The closing message goes to standard
  // output with status 0 on success, and to standard error with status 1 otherwise.
  for (const store::ClearStep& step : outcome.steps) {
    const std::string_view caption = store::CaptionOf(step.object);
    std::printf("%.*s\t%lld\n", static_cast<int>(caption.size()), caption.data(),
                static_cast<long long>(step.removed));
  }
  std::fprintf(outcome.ok ? stdout : stderr, "%s\n", outcome.message.c_str());
  return outcome.ok ? 0 : 1;
}

} // namespace lanshan::cli
