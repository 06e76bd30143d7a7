#pragma once
// Reading ordinary web pages for the website crawlers: the page head cut
// off, selects and scripts dropped, frame sources and anchors pulled out as
// absolute links with their titles. Text is UTF-8; widths are GBK widths.

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// From the first "<body", or an earlier "<div" / "<table" when "<body" exists,
// to the end; the whole text when there is no "<body".
std::string CutToBody(std::string_view text);

// "<select" … "</select>" elements, then "<script" … "</script>" ones, deleted.
std::string RemoveSelectScript(std::string_view text);

// The target of a script redirect stub (location="…" or location='…', spaces
// ignored), resolved against `base` unless absolute; "" when there is none.
std::string ScriptRedirectTarget(std::string_view base, std::string_view text);

// The visible text of an anchor: tags, "&nbsp;", spaces and full-width
// spaces removed.
std::string AnchorText(std::string_view fragment);

// The value of the first title= attribute (double-quoted, single-quoted or up
// to the next space), or "".
std::string TitleAttribute(std::string_view fragment);

// The absolute address of the anchor's href, or "" for script and mail links,
// other schemes than http(s) (HasOtherScheme), "#", and values shorter than 3
// width units.
std::string AnchorLink(std::string_view fragment, std::string_view pageUrl);

inline constexpr std::string_view kFrameTag = "<frame ";
inline constexpr std::string_view kIframeTag = "<iframe ";

// The src addresses of the first 20 tags `tag` (kFrameTag or kIframeTag), in
// page order, resolved against `base`; sources of other schemes are left out.
std::vector<std::string> FrameSources(std::string_view base, std::string_view text, std::string_view tag);

struct Anchor {
  std::string link;
  std::string title;
  bool operator==(const Anchor&) const = default;
};

inline constexpr int kMaxAnchorsPerPage = 2000;

// The page's anchors with a title and a link longer than 9 width units, in
// page order, at most kMaxAnchorsPerPage looked at. A title attribute longer
// than the visible text replaces a visible text longer than 8 width units.
std::vector<Anchor> ExtractAnchors(std::string_view text, std::string_view pageUrl);

} // namespace lanshan::collect
