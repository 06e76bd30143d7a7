#pragma once
// The pages the navigator asks for. Each builder sets the view it shows
// (kind, subject), writes and publishes its page. A builder that fails throws
// before anything is shown, so the previous page stays.

#include "core/pages/search_filter.h"

#include <string>

namespace lanshan::pages {

class PageBuilders {
public:
  virtual ~PageBuilders() = default;
  // News pages; each hands over to the forum layout itself when the view's
  // forumStyle is on.
  virtual void Portal() = 0;
  virtual void Category(const std::string& name) = 0;
  virtual void Keyword(const std::string& name) = 0;
  virtual void WeiboPortal() = 0;
  virtual void WeiboCategory(const std::string& name) = 0;
  virtual void WeiboKeyword(const std::string& name) = 0;
  // All subscription items, one subscription category or one subscribed
  // page, by the view's kind and subject.
  virtual void Subscriptions() = 0;
  // The filter a search's pages are read with; without a database at hand,
  // the literal one.
  virtual SearchFilter SearchFilterFor(const SearchPlan& plan) { return plan.filter; }
};

} // namespace lanshan::pages
