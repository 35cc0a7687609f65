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

} // namespace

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
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size;) {
        const size_t length = XmlCharacterLength(bytes, size, i);
        if (length == 0) {
            out += '?';
            ++i;
        } else if (bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r') {
            out += "&#" + std::to_string(bytes[i]) + ";";
            ++i;
        } else {
            out.append(data + i, length);
            i += length;
        }
    }
    XMLPrinter::Write(out.data(), out.size());
}
