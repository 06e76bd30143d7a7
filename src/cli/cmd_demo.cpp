// Sample categories, keywords and items, so a new program folder shows what
// the pages look like before the collectors have run.
#include "cli/commands.h"
#include "core/collect/item_rules.h"
#include "core/store/database.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace lanshan::cli {

namespace {

// One sample item; minutesAgo is subtracted from the run time to give the item's time, so items
// look recent on every run.
struct SampleItem {
  const char* title;
  const char* source;
  const char* kind;
  int minutesAgo;
};

// A keyword with exactly four items; several keywords may share a category name, and CategoryId
// then reuses the one row.
struct SampleKeyword {
  const char* category;
  const char* keyword;
  SampleItem items[4];
};

// The titles already wrap the keyword in <em> tags and are stored as written.
const SampleKeyword kSamples[] = {
    {"宏观经济",
     "降准",
     {{"央行宣布<em>降准</em>0.5个百分点 释放长期资金约1万亿元", "新华网", "新闻", 12},
      {"<em>降准</em>落地后债市怎么走？多家机构解读", "证券时报", "新闻", 95},
      {"聊聊这次<em>降准</em>对银行股的影响", "股吧网友", "论坛", 40},
      {"<em>降准</em>与楼市：我的几点看法", "财经博主", "博客", 300}}},
    {"宏观经济",
     "CPI",
     {{"11月<em>CPI</em>同比上涨0.2% 核心通胀保持稳定", "国家统计局", "新闻", 30},
      {"<em>CPI</em>数据出炉 消费板块迎来配置窗口", "中国证券报", "新闻", 200},
      {"<em>CPI</em>吧：这个月菜价涨了吗", "百度贴吧", "贴吧", 60},
      {"解读<em>CPI</em>与PPI剪刀差", "经济观察", "新闻", 700}}},
    {"个股追踪",
     "贵州茅台",
     {{"<em>贵州茅台</em>发布2026年度分红方案 每股派现超30元", "上海证券报", "新闻", 5},
      {"<em>贵州茅台</em>股价创三个月新高 北向资金持续加仓", "第一财经", "新闻", 50},
      {"<em>贵州茅台</em>还能拿吗？老股民的持仓心得", "雪球用户", "论坛", 20},
      {"白酒行业年末观察：<em>贵州茅台</em>批价企稳", "酒业观察", "博客", 400}}},
    {"个股追踪",
     "宁德时代",
     {{"<em>宁德时代</em>与多家车企签署电池供货协议", "证券日报", "新闻", 75},
      {"<em>宁德时代</em>钠离子电池量产进展披露", "36氪", "新闻", 150},
      {"<em>宁德时代</em>吧：今天的放量说明什么", "百度贴吧", "贴吧", 10},
      {"新能源产业链调研笔记（<em>宁德时代</em>篇）", "行业研究员", "博客", 900}}},
};

// Formats in the local time zone as "%Y-%m-%d %H:%M:%S", 19 characters, so the 32-byte buffer
// holds it and substr(0, 10) in RunDemo keeps only the date.
std::string TimeText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Returns the id of the category with this name, creating it when the lookup yields zero; a new
// category gets its own clsid as its order number.
std::int64_t CategoryId(store::Database& db, const char* name) {
  if (const auto id = db.QueryInt("select clsid from clstab where cls=?", name)) return id;
  db.Execute("insert into clstab(cls) values(?)", name);
  const auto id = db.LastInsertId();
  db.Execute("update clstab set iord=clsid where clsid=?", id);
  return id;
}

} // namespace

// Takes exactly one argument, DIR, and fills DIR/news.mdb inside one transaction; exit code 2 is a
// usage error, 1 a database error, 0 success.
int RunDemo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanshan-cli demo DIR\n", stderr);
    return 2;
  }
  const std::string file = args[0] + "/news.mdb";
  try {
    store::Database db(file);
    store::Transaction transaction(db);
    const auto now = std::chrono::system_clock::now();
    int added = 0;
    for (const auto& sample : kSamples) {
      // A keyword already present is skipped whole, so running the command again adds nothing and
      // creates no category for it.
      if (db.QueryInt("select count(1) from keystrings where keyword=?", sample.keyword) > 0) continue;
      const auto clsid = CategoryId(db, sample.category);
      db.Execute("insert into keystrings(keyword,clsid,isvalid,source) values(?,?,1,'全部')", sample.keyword,
                 clsid);
      const auto keyid = db.LastInsertId();
      // i is incremented before use, so the addresses run from 1 to 4: keyid 7 gives
      // .../news/7-1.html up to .../news/7-4.html, one per item.
      for (int i = 0; const auto& item : sample.items) {
        // For example minutesAgo 300 puts the item five hours before now.
        const auto when = now - std::chrono::minutes(item.minutesAgo);
        collect::AppendItem(db, {.keyid = keyid,
                                 .keyword = sample.keyword,
                                 .newstype = item.kind,
                                 .title = item.title,
                                 .dtime = TimeText(when),
                                 .nrzy = {},
                                 .url = "https://example.com/news/" + std::to_string(keyid) + "-" +
                                        std::to_string(++i) + ".html",
                                 .source = item.source,
                                 .cjdate = TimeText(now).substr(0, 10),
                                 .bt = {}});
        ++added;
      }
    }
    // Reached only when no DatabaseError was thrown; an error anywhere in the loop skips Commit
    // and goes to the handler below.
    transaction.Commit();
    // added counts items, not keywords, so it prints 0 when every sample keyword was already
    // there.
    std::printf("%d sample items added to %s\n", added, file.c_str());
    return 0;
  } catch (const store::DatabaseError& error) {
    std::fprintf(stderr, "打开数据文件出错:%s\n", error.what());
    return 1;
  }
}

} // namespace lanshan::cli
