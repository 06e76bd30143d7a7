#pragma once
// Reading RSS 2.0, RSS 1.0 (RDF) and Atom feeds: a pure function from the
// bytes a feed address answered to its entries and a list of what was wrong.
// The format is known by the root element alone. Hostile input is harmless:
// entities are never declared (nothing expands beyond the predefined five and
// numeric references, nothing external is read), and the bytes read, the
// entries kept and each entry's text are capped.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

enum class FeedFormat { None, Rss, Rdf, Atom };

// The format a text's root element names; None for anything else (a page).
// Looks no further than the prolog before the first element.
FeedFormat DetectFeed(std::string_view text);

struct FeedEntry {
  std::string title; // plain text, blanks collapsed
  std::string link;  // absolute http(s) address
  std::string date;  // local "yyyy-mm-dd hh:mm:ss"; "" when the entry has none
  std::string text;  // description or summary (else the content) as plain text
  bool operator==(const FeedEntry&) const = default;
};

enum class FeedProblem {
  TooLarge,       // bytes beyond the cap were not read
  TooManyEntries, // entries beyond the cap were dropped
  EntityDeclared, // the document type declared entities, which were ignored
  UnknownEntity,  // references to undeclared entities were kept as written
  NoLink,         // entries without a usable link were skipped
  BadDate,        // entries whose date could not be read were skipped
  NoTitle,        // entries without a title were skipped
  Count_
};

struct FeedLimits {
  std::size_t maxBytes = 8u * 1024u * 1024u;
  std::size_t maxEntries = 1000;
  std::size_t maxFieldBytes = 16u * 1024u; // each title, link, date and text
};

struct Feed {
  FeedFormat format = FeedFormat::None;
  std::vector<FeedEntry> entries; // in document order
  std::array<int, static_cast<std::size_t>(FeedProblem::Count_)> problems{};

  int Problem(FeedProblem p) const { return problems[static_cast<std::size_t>(p)]; }
  bool HasProblems() const;
};

// The feed in `bytes`, decoded by its byte-order mark, else its XML
// declaration's encoding (UTF-8 or the GB family as GB18030; text that is
// UTF-8 already stays so), relative links resolved against `feedUrl`.
// format None (and nothing else) when the root element is no feed's.
Feed ReadFeed(std::string_view bytes, std::string_view feedUrl, const FeedLimits& limits = {});

// What was wrong, one short Chinese clause per problem; "" when nothing was.
std::string DescribeProblems(const Feed& feed);

} // namespace lanshan::collect
