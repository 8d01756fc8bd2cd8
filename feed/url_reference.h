// Resolving a URL reference against the address it was found at, as a browser does: the
// Location of a redirect may be a whole URL ("http://host/feed.xml") or only a part of one
// ("/feed.xml", "feed.xml", "//host/feed.xml", "?page=2"). Text only: what the result may be used
// for (a web request, say) is for the caller to check.
#pragma once

#include <string>
#include <string_view>

// The reference resolved against base, an absolute URL, by the rules of RFC 3986 section 5 (its
// strict form): the parts the reference leaves out come from base, and "." and ".." segments
// are removed from the path. The fragment is the reference's own; base's is never kept.
std::string ResolveReference(std::string_view base, std::string_view reference);
