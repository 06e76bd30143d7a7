-- The database as the oldest edition delivered it: base tables, the first
-- clsnewstab view, one settings row and the quote sites. Everything newer is
-- added by UpgradeDatabase, exactly as on an old user's file.

CREATE TABLE newstab (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  keyid INTEGER,
  keyword TEXT COLLATE NOCASE,
  title TEXT COLLATE NOCASE,
  dtime TEXT,
  nrzy TEXT COLLATE NOCASE,
  url TEXT COLLATE NOCASE,
  source TEXT COLLATE NOCASE,
  cjdate TEXT,
  nr TEXT COLLATE NOCASE,
  zt INTEGER DEFAULT 0,
  tzid INTEGER,
  tzkey TEXT COLLATE NOCASE
);

CREATE TABLE keystrings (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  keyword TEXT COLLATE NOCASE,
  clsid INTEGER
);

CREATE TABLE clstab (
  clsid INTEGER PRIMARY KEY AUTOINCREMENT,
  cls TEXT COLLATE NOCASE
);

CREATE TABLE sysset (
  autorefreshtime INTEGER,
  stockweb TEXT COLLATE NOCASE,
  clshomenum INTEGER,
  clsnum INTEGER,
  webopenstyle TEXT COLLATE NOCASE,
  simnum INTEGER,
  newinfo TEXT COLLATE NOCASE,
  jysoft TEXT COLLATE NOCASE,
  wbuser TEXT COLLATE NOCASE,
  wbpwd TEXT COLLATE NOCASE
);

CREATE TABLE blogstab (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  keyid INTEGER,
  title TEXT COLLATE NOCASE,
  dtime TEXT,
  nrzy TEXT COLLATE NOCASE,
  url TEXT COLLATE NOCASE,
  source TEXT COLLATE NOCASE,
  cjdate TEXT,
  zt INTEGER DEFAULT 0
);

CREATE TABLE weblink (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  webname TEXT COLLATE NOCASE,
  website TEXT COLLATE NOCASE
);

CREATE TABLE stockview (
  id INTEGER,
  hqweb TEXT COLLATE NOCASE,
  hqsite TEXT COLLATE NOCASE
);

CREATE VIEW clsnewstab AS
SELECT clstab.cls, keystrings.keyword, newstab.title, newstab.id, newstab.dtime, newstab.nrzy,
       newstab.url, newstab.source, newstab.cjdate, newstab.nr, newstab.zt, clstab.clsid
FROM (keystrings INNER JOIN clstab ON keystrings.clsid = clstab.clsid)
     INNER JOIN newstab ON keystrings.keyword = newstab.keyword;

INSERT INTO sysset (autorefreshtime, stockweb, clshomenum, clsnum, webopenstyle, simnum, newinfo, jysoft, wbuser, wbpwd)
VALUES (180, '新浪财经', 10, 200, '系统内部', 75, '打开', '', '模糊匹配', '全文匹配');

INSERT INTO stockview (id, hqweb, hqsite) VALUES
  (1, '新浪财经', 'https://finance.sina.com.cn/stock/'),
  (2, '东方财富', 'https://quote.eastmoney.com/center/'),
  (3, '同花顺', 'https://q.10jqka.com.cn/'),
  (4, '和讯股票', 'https://stock.hexun.com/'),
  (5, '网易财经', 'https://money.163.com/stock/');
