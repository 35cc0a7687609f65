#include "state/state_xml_printer.h"

#include "platform/utf8.h"

#include <string>

namespace {

// The length of the UTF-8 sequence that starts at data[i], or 0 when no
// character XML 1.0 can hold starts there.
size_t XmlCharacterLength(const unsigned char* data, size_t size, size_t i)
{
    if (data[i] < 0x80) {
        return data[i] >= 0x20 || data[i] == '\t' || data[i] == '\n' || data[i] == '\r' ? 1 : 0;
    }
    uint32_t code = 0;
    const size_t length = Platform::Utf8Sequence(data, size, i, code);
    if (length == 0) {
        return 0;
    }
    // Overlong forms, surrogates, the two non-characters XML excludes and
    // what lies past Unicode.
    const unsigned int least[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF
        || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

// The text with each byte that XML cannot hold replaced by what `replace`
// gives for it.
template <class Replace> std::string WithUnwritableBytes(const std::string& text, Replace replace)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = XmlCharacterLength(bytes, text.size(), i);
        if (length == 0) {
            out += replace(bytes[i]);
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

} // namespace

std::string XmlWritableText(const std::string& text)
{
    return WithUnwritableBytes(text, [](unsigned char) { return std::string("?"); });
}

std::string XmlUnwritableBytesShown(const std::string& text)
{
    return WithUnwritableBytes(text, [](unsigned char byte) {
        const char* const digits = "0123456789abcdef";
        return std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
    });
}

bool StateXmlPrinter::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute)
{
    // The element's and attributes' names are the game's own; the values
    // are texts.
    m_inText = true;
    const bool result = XMLPrinter::VisitEnter(element, attribute);
    m_inText = false;
    return result;
}

bool StateXmlPrinter::Visit(const tinyxml2::XMLText& text)
{
    m_inText = true;
    const bool result = XMLPrinter::Visit(text);
    m_inText = false;
    return result;
}

void StateXmlPrinter::Write(const char* data, size_t size)
{
    if (!m_inText) {
        XMLPrinter::Write(data, size);
        return;
    }
    std::string out;
    out.reserve(size);
    for (char c : XmlWritableText(std::string(data, size))) {
        if (c == '\t' || c == '\n' || c == '\r') {
            out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
            out += c;
        }
    }
    XMLPrinter::Write(out.data(), out.size());
}
