#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <string>

// Prints the game-state document so that any XML reader takes it back.
// tinyxml2 writes the texts of attributes and elements as they are, control
// characters and broken UTF-8 included, which a strict reader refuses; and a
// reader folds a tab, line feed or carriage return in an attribute into a
// space. Here tabs, line feeds and carriage returns in texts are written as
// character references, which read back as the same character; what XML
// 1.0 cannot hold at all (the other control characters, bytes that are no
// UTF-8, U+FFFE and U+FFFF) is written as "?".
class StateXmlPrinter : public tinyxml2::XMLPrinter {
public:
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override;
    bool Visit(const tinyxml2::XMLText& text) override;

protected:
    void Write(const char* data, size_t size) override;

private:
    // While set, what is written is a text of the document, not its markup.
    bool m_inText = false;
};

// A text as StateXmlPrinter writes it, once read back: every byte that XML
// 1.0 cannot hold is "?"; tabs, line feeds and carriage returns stay.
std::string XmlWritableText(const std::string& text);

// The text for a log line: every byte that XML 1.0 cannot hold shown as
// "\xNN", so that the line says which bytes they were.
std::string XmlUnwritableBytesShown(const std::string& text);
