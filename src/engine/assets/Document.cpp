/*
 * Turns a parsed document into one that stands alone, with its parameters filled in and its `like`
 * references resolved. Instantiate fills in a copy of a source and Expand searches it for `like`;
 * Inherit then calls Instantiate on the source that is named and merges the variant over the
 * result. Parameters go in before `like` is followed, so a reference or its `with` may itself hold
 * one.
 */
#include "engine/assets/Document.h"

#include <functional>
#include <memory>

#include "engine/assets/YamlReader.h"

namespace greenhold {
namespace {

class Expander {
public:
    explicit Expander(const std::function<const Value*(const std::string&)>& findSource) : _findSource(findSource) {}

    // Values in `arguments` replace the defaults under `params`, and one that is not declared
    // there fails.
    Value Instantiate(const Value& source, const Value* arguments) {
        Value document = source;
        const Value* declared = source.Find("params");
        Value parameters = declared ? *declared : Value::Map();
        if (arguments) {
            for (const auto& [name, argument] : arguments->Entries()) {
                if (!parameters.Find(name)) argument.Fail("there is no parameter '{}'", name);
                parameters.Set(name, argument);
            }
        }
        document.Remove("params");
        Substitute(document, parameters);
        Expand(document);
        return document;
    }

private:
    static constexpr int DeepestNesting = 40;

    static const Value& Parameter(const Value& parameters, const std::string& name, const Value& use) {
        const Value* found = parameters.Find(name);
        if (!found) use.Fail("there is no parameter '{}'", name);
        return *found;
    }

    static void Substitute(Value& value, const Value& parameters) {
        if (value.IsList()) {
            for (Value& item : value.Items()) Substitute(item, parameters);
        } else if (value.IsMap()) {
            for (auto& entry : value.Entries()) Substitute(entry.Item, parameters);
        } else if (value.IsText() && value.AsText().find('$') != std::string::npos) {
            SubstituteText(value, parameters);
        }
    }

    // A text that begins with `$` and a letter is a parameter's name to its end and takes that
    // value whole, so a list stays a list. Elsewhere `${n}` is replaced within the text: with n =
    // 10, `a_${n}_b` becomes `a_10_b`.
    static void SubstituteText(Value& value, const Value& parameters) {
        std::string text = value.AsText();
        if (text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1])))
            return void(value = Parameter(parameters, text.substr(1), value));
        for (auto open = text.find("${"); open != std::string::npos; open = text.find("${", open)) {
            const auto close = text.find('}', open);
            if (close == std::string::npos) value.Fail("'${{' is not closed");
            const std::string& filling = Parameter(parameters, text.substr(open + 2, close - open - 2), value).AsText();
            text.replace(open, close + 1 - open, filling);
            // The search goes on after the filling, so a `${` that came with it is left as it is.
            open += filling.size();
        }
        const SourceLine source = value.Source;
        value = Value::Word(text);
        value.Source = source;
    }

    void Expand(Value& value) {
        if (value.IsList())
            for (Value& item : value.Items()) Expand(item);
        if (!value.IsMap()) return;
        if (value.Find("like")) return void(value = Inherit(std::move(value)));
        for (auto& entry : value.Entries()) Expand(entry.Item);
    }

    Value Inherit(Value variant) {
        const Value like = *variant.Find("like");
        const Value* source = _findSource(like.AsText());
        if (!source) like.Fail("there is no '{}'", like.AsText());
        // Only nested references add up, since the count falls after each. A source that leads
        // back to itself fails at the 41st level instead of recursing without end.
        if (++_depth > DeepestNesting) like.Fail("'{}' contains itself", like.AsText());
        Value result = Instantiate(*source, variant.Find("with"));
        --_depth;
        variant.Remove("like");
        variant.Remove("with");
        Merge(result, std::move(variant));
        return result;
    }

    // `base` is already expanded. A null removes an inherited key, and maps merge key by key: `{h:
    // 5}` over `{w: 1, h: 2}` gives `{w: 1, h: 5}`. A list, or a map with its own `like`, replaces
    // the inherited value whole.
    void Merge(Value& base, Value over) {
        base.Source = over.Source;
        for (auto& [key, item] : over.Entries()) {
            Value* inherited = base.Find(key);
            if (item.IsNull() && inherited) {
                base.Remove(key);
            } else if (inherited && inherited->IsMap() && item.IsMap() && !item.Find("like")) {
                Merge(*inherited, std::move(item));
            } else {
                Expand(item);
                base.Set(key, std::move(item));
            }
        }
    }

    const std::function<const Value*(const std::string&)>& _findSource;
    int _depth = 0;
};

} // namespace

Value ParseYaml(const std::string& text, const std::string& fileName) {
    return YamlReader(text, fileName).Read();
}

Value ExpandDocument(const Value& source, const std::function<const Value*(const std::string&)>& findSource) {
    return Expander(findSource).Instantiate(source, nullptr);
}

} // namespace greenhold
