#pragma once
// Turning page bodies of any encoding into UTF-8. Nothing here throws on bad
// input: bytes that do not decode become U+FFFD and decoding goes on.

#include "core/text/utf8.h"

#include <string>
#include <string_view>

namespace lanshan::net {

using text::IsValidUtf8;

// The body as UTF-8 when it already is valid UTF-8 holding more than blanks;
// otherwise the bytes are read as GB18030 (which covers GBK and GB2312).
std::string DecodePageText(std::string_view raw);

// Decodes by a charset name as a server states it. A UTF-8 name is honoured
// with every invalid sequence replaced by U+FFFD, unless the invalid
// sequences outnumber the valid multi-byte ones (a GBK page labelled UTF-8,
// read by the DecodePageText rule). GB2312, GBK and GB18030 are all read as
// GB18030. An empty or unknown name, or a name of the GB family, means the
// DecodePageText rule. Any other ASCII-based charset is
// honoured, except that a body which is valid UTF-8 with non-ASCII bytes is
// kept as UTF-8 (servers often mislabel UTF-8 pages). UTF-16/32 names are
// always honoured.
std::string DecodeToUtf8(std::string_view bytes, std::string_view charsetName);

// An HTML page's text by the charset its Content-Type names, else by the one
// a <meta> tag near its head names, else by the encoding an XML declaration
// at its start names (a feed), else by the DecodePageText rule.
std::string DecodeHtml(std::string_view body, std::string_view contentType);

// The charset a <meta charset=...> or <meta ... content="...; charset=...">
// tag names within the page's first 8 KiB, lower case; empty when none does.
std::string MetaCharset(std::string_view html);

// The encoding an XML declaration at the very start of the text names
// ("<?xml version="1.0" encoding="GB2312"?>"), lower case; empty when none.
std::string XmlDeclaredEncoding(std::string_view text);

// The charset parameter of a Content-Type header value, lower case and
// unquoted; empty when there is none.
std::string CharsetFromContentType(std::string_view contentType);

} // namespace lanshan::net
