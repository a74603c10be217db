#pragma once

// A small streaming XML scanner for the model parts of 3MF packages: elements and their attributes,
// nothing else. Text, comments, processing instructions and CDATA are checked and skipped. A
// document type declaration is refused (entities and DTDs from a stranger's file are never
// expanded or resolved); undefined entity references, mismatched or unclosed tags, duplicate
// attributes and content outside the root end the scan as errors. Namespace prefixes are not
// resolved: handlers get the local names. Input is UTF-8.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ch::model3d_detail {

struct XmlAttribute {
    std::string_view name;  // local name
    std::string_view value; // entity references replaced, white space normalised
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(std::string_view localName, const std::vector<XmlAttribute>& attributes) = 0;
    virtual void endElement() = 0;
};

class XmlScanner {
public:
    explicit XmlScanner(XmlHandler& handler) : handler_(handler) {}

    // Scans the next piece of the document; `last` marks its end. False once the scan has stopped
    // (an error, or a refused declaration); the handler has then heard everything before it.
    bool feed(const char* data, std::size_t size, bool last);

    bool failed() const { return failed_; }

private:
    enum class Step { Done, NeedMore, Failed };

    Step scanAt(const char*& p, const char* end);
    Step startTag(const char*& p, const char* end);
    Step endTag(const char*& p, const char* end);
    bool text(std::string_view text);
    bool decode(std::string_view raw, std::string& out) const;

    XmlHandler& handler_;
    std::string pending_;             // the unscanned rest of the last piece
    std::vector<std::string> open_;   // names of the open elements
    std::vector<XmlAttribute> attributes_;
    std::deque<std::string> decoded_; // attribute values that needed decoding (stable addresses)
    bool seenRoot_ = false;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace ch::model3d_detail
