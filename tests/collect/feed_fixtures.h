/*
 * Builds small RSS 2.0, RSS 1.0 (RDF) and Atom documents from a list of FeedItem, and converts
 * UTF-8 text into another charset through iconv. The builders paste each field in as given with no
 * escaping, so a test can put CDATA, entities or raw markup into a title or description. The
 * encoding argument of RssFeed changes only the XML declaration: the bytes stay UTF-8 until they
 * pass through Encoded, which lets a test declare one charset and send another.
 */
#pragma once
// Small feeds for the feed suites: one builder per format, and text encoded
// into the charsets feeds declare.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace lanshan::collect::testing {

// An empty link omits the link element in RSS and Atom, but RDF writes it regardless.
struct FeedItem {
  std::string title;
  std::string link;
  std::string date; // as the format writes it; "" for none
  std::string description;
};

// Undated items get no pubDate; the description element is written even when empty.
inline std::string RssFeed(const std::vector<FeedItem>& items, const std::string& encoding = "UTF-8") {
  std::string xml = "<?xml version=\"1.0\" encoding=\"" + encoding +
                    "\"?>\n<rss version=\"2.0\"><channel><title>频道</title><link>http://example.com/</link>";
  for (const FeedItem& item : items) {
    xml += "<item><title>" + item.title + "</title>";
    if (!item.link.empty()) xml += "<link>" + item.link + "</link>";
    if (!item.date.empty()) xml += "<pubDate>" + item.date + "</pubDate>";
    xml += "<description>" + item.description + "</description></item>\n";
  }
  return xml + "</channel></rss>";
}

inline std::string RdfFeed(const std::vector<FeedItem>& items) {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
      "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
      "<channel rdf:about=\"http://example.com/\"><title>频道</title></channel>";
  for (const FeedItem& item : items) {
    // The link doubles as the item's rdf:about.
    xml += "<item rdf:about=\"" + item.link + "\"><title>" + item.title + "</title><link>" + item.link +
           "</link>";
    if (!item.date.empty()) xml += "<dc:date>" + item.date + "</dc:date>";
    xml += "<description>" + item.description + "</description></item>\n";
  }
  return xml + "</rdf:RDF>";
}

inline std::string AtomFeed(const std::vector<FeedItem>& items) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">"
                    "<title>频道</title><link href=\"http://example.com/\"/>";
  for (const FeedItem& item : items) {
    // Every entry starts with a rel="self" link, so a reader has to pick the alternate link, not
    // the first one.
    xml += "<entry><title type=\"html\">" + item.title + "</title><link rel=\"self\" href=\"/self.xml\"/>";
    if (!item.link.empty()) xml += "<link rel=\"alternate\" type=\"text/html\" href=\"" + item.link + "\"/>";
    if (!item.date.empty()) xml += "<published>" + item.date + "</published>";
    xml += "<summary type=\"html\">" + item.description + "</summary></entry>\n";
  }
  return xml + "</feed>";
}

// UTF-8 text in another charset, through iconv.
inline std::string Encoded(const std::string& utf8, const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Four output bytes per input byte plus slack covers every target here; UTF-16LE needs at most
  // two per ASCII byte.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  // One iconv call converts the whole input; a failure is recorded against the test without
  // stopping it.
  EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // Trims the buffer to the bytes actually written.
  out.resize(out.size() - outLeft);
  return out;
}

} // namespace lanshan::collect::testing
