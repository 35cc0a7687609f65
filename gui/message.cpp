/*
 * Implements VariableSet's typed reads and writes and Message's construction and matching. Every
 * getter goes through one template lookup that throws BadGet for an absent name or a value of
 * another kind; every setter assigns into the map. All Message constructors delegate to the
 * three-argument one, which alone creates the VariableSet, so each new message gets its own empty
 * set that its later copies share.
 */
#include "gui/message.h"

const char* BadGet::what() const noexcept
{
    return "boost::bad_get: failed value get using boost::get";
}

template <typename T>
const T& VariableSet::Get(const std::string& name) const
{
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        throw BadGet();
    }
    // get_if gives null instead of throwing when the held kind is not T; both failures throw the
    // same BadGet, so a caller cannot tell a missing name from a wrong kind.
    const T* value = std::get_if<T>(&it->second);
    if (value == nullptr) {
        throw BadGet();
    }
    return *value;
}

bool VariableSet::getBool(const std::string& name) const { return Get<bool>(name); }
int32_t VariableSet::getInt(const std::string& name) const { return Get<int32_t>(name); }
float VariableSet::getFloat(const std::string& name) const { return Get<float>(name); }
std::string VariableSet::getString(const std::string& name) const { return Get<std::string>(name); }
Color VariableSet::getColor(const std::string& name) const { return Get<Color>(name); }
Point VariableSet::getPoint(const std::string& name) const { return Get<Point>(name); }
Widget* VariableSet::getWidget(const std::string& name) const { return Get<Widget*>(name); }

// operator[] inserts a new name; on an existing one the assignment switches its kind, so after
// setInt then setFloat on one name, getInt on that name throws.
void VariableSet::setBool(const std::string& name, bool value) { m_values[name] = value; }
void VariableSet::setInt(const std::string& name, int32_t value) { m_values[name] = value; }
void VariableSet::setFloat(const std::string& name, float value) { m_values[name] = value; }
void VariableSet::setString(const std::string& name, const std::string& value) { m_values[name] = value; }
void VariableSet::setColor(const std::string& name, const Color& value) { m_values[name] = value; }
void VariableSet::setPoint(const std::string& name, const Point& value) { m_values[name] = value; }
void VariableSet::setWidget(const std::string& name, Widget* value) { m_values[name] = value; }

Message::Message() : Message(std::string(), std::string(), 0) {}

Message::Message(const std::string& publisher) : Message(publisher, std::string(), 0) {}

Message::Message(const std::string& publisher, const std::string& data) : Message(publisher, data, 0) {}

Message::Message(const std::string& publisher, int32_t integer)
    : Message(publisher, std::string(), integer)
{
}

Message::Message(const std::string& publisher, const std::string& data, int32_t integer)
    : m_publisher(publisher), m_data(data), m_integer(integer), m_variables(std::make_shared<VariableSet>())
{
}

// The integer and the variables take no part in the match.
bool Message::is(const std::string& publisher, const std::string& data) const
{
    return m_publisher == publisher && m_data == data;
}

bool Message::is(const std::string& publisher) const { return m_publisher == publisher; }
