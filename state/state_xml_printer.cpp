#include "state/state_xml_printer.h"

#include <string>

namespace {

// The length of the UTF-8 sequence that starts at data[i], or 0 when no
// character XML 1.0 can hold starts there.
size_t XmlCharacterLength(const unsigned char* data, size_t size, size_t i)
{
    const unsigned char lead = data[i];
    if (lead < 0x80) {
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    }
    size_t length = 0;
    unsigned int code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > size) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (data[i + k] & 0x3F);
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
