#pragma once
// The blog searches of line one: Sina blog search, then Sogou web search
// restricted to a fixed list of blog and community sites.

#include "core/collect/pass_work.h"

namespace lanshan::collect {

// Sogou's fixed opaque request value.
extern const char kSogouInterV[];
// The sites whose Sogou results are kept (searched as one text).
extern const char kSogouBlogSites[];

ServiceEnd RunSinaBlogSearch(PassWork& work, const KeywordRow& keyword);
ServiceEnd RunSogouSearch(PassWork& work, const KeywordRow& keyword);

// The Sina blog search address: titles form or full-text form.
std::string SinaBlogSearchUrl(const std::string& base, const std::string& query, int page, bool titlesOnly);

} // namespace lanshan::collect
