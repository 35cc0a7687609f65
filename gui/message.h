#pragma once

#include "engine/core/value_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

class Widget;

// What a getter of VariableSet throws for a missing name or a value of
// another kind. Scripts see its text as their Lua error and so does the log,
// so the text is kept exactly as the content makers know it.
class BadGet : public std::bad_variant_access {
public:
    const char* what() const noexcept override;
};

// Named values of mixed kinds. A name holds one value of one kind at a time;
// setting it again replaces both. There is no conversion between kinds.
class VariableSet {
public:
    // The order of the alternatives is part of the data: 0 bool, 1 int,
    // 2 float, 3 string, 4 Color, 5 Point, 6 Widget pointer (not owned).
    using Value = std::variant<bool, int32_t, float, std::string, Color, Point, Widget*>;

    bool getBool(const std::string& name) const;
    int32_t getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    std::string getString(const std::string& name) const;
    Color getColor(const std::string& name) const;
    Point getPoint(const std::string& name) const;
    Widget* getWidget(const std::string& name) const;
    // Whether the set holds a value of that name, of any kind.
    bool Has(const std::string& name) const { return m_values.count(name) != 0; }

    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int32_t value);
    void setFloat(const std::string& name, float value);
    void setString(const std::string& name, const std::string& value);
    void setColor(const std::string& name, const Color& value);
    void setPoint(const std::string& name, const Point& value);
    void setWidget(const std::string& name, Widget* value);

private:
    template <typename T>
    const T& Get(const std::string& name) const;

    std::map<std::string, Value> m_values;
};

// The unit of communication between widgets, layers, the program and the
// scripts. Copies share one VariableSet, which lives as long as the last
// message that holds it: a value set through any copy is seen through all.
class Message {
public:
    Message();
    explicit Message(const std::string& publisher);
    Message(const std::string& publisher, const std::string& data);
    Message(const std::string& publisher, int32_t integer);
    Message(const std::string& publisher, const std::string& data, int32_t integer);

    std::string getPublisher() const { return m_publisher; }
    std::string getData() const { return m_data; }
    int32_t getIntegerParam() const { return m_integer; }
    // Replaces this copy's text only (copies keep theirs); for a sender that
    // sends one message again and again, reusing the text's storage.
    void setData(std::string_view data) { m_data.assign(data.data(), data.size()); }
    // The shared set: changes through it are seen by every copy, even when
    // this copy is const (the set is not part of the message's value).
    VariableSet& getVariables() const { return *m_variables; }
    // A counted reference for holders that may outlive this message, such as
    // a script that keeps the set it was handed.
    std::shared_ptr<VariableSet> GetSharedVariables() const { return m_variables; }

    bool is(const std::string& publisher, const std::string& data) const;
    bool is(const std::string& publisher) const;

private:
    std::string m_publisher;
    std::string m_data;
    int32_t m_integer = 0;
    std::shared_ptr<VariableSet> m_variables;
};
