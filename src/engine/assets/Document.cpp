#include "engine/assets/Document.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace greenhold {
namespace {

// Aliases copy what they name, so a few lines of them could otherwise fill the memory. No content file comes near this.
constexpr std::size_t MostValues = 1'000'000;

// Builds values straight from the parser's events, which is twice as fast as going through the library's own tree.
class YamlTreeBuilder : public YAML::EventHandler {
public:
    explicit YamlTreeBuilder(const std::string& file) : _file(std::make_shared<std::string>(file)) {
        Root.Source = {_file, 1};
    }

    SourceLine At(const YAML::Mark& mark) const { return {_file, mark.line + 1}; }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        Count(1, mark);
        Add(Value(), At(mark), anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An alias inside what it names finds nothing yet, and is null.
        const Anchored& named = _anchors[anchor];
        Count(named.Values, mark);
        Add(named.Tree, At(mark), 0, named.Values);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& text) override {
        Count(1, mark);
        const bool isQuoted = tag == "!";
        Add(isQuoted ? Value(text) : Value::Word(text), At(mark), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Count(1, mark);
        _open.push_back({Value::List(), At(mark), anchor});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Count(1, mark);
        _open.push_back({Value::Map(), At(mark), anchor});
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

    Value Root;

private:
    struct Open {
        Value Collection;
        SourceLine Start;
        YAML::anchor_t Anchor;
        std::optional<Value> Key;
        // In the collection so far, itself included.
        std::size_t Values = 1;
    };

    struct Anchored {
        Value Tree = Value();
        std::size_t Values = 1;
    };

    void Close() {
        Open closed = std::move(_open.back());
        _open.pop_back();
        Add(std::move(closed.Collection), closed.Start, closed.Anchor, closed.Values);
    }

    void Count(std::size_t values, const YAML::Mark& mark) {
        _values += values;
        if (_values > MostValues) throw DataError(At(mark), fmt::format("aliases make over {} values", MostValues));
    }

    // `values` counts those in `value`, itself included.
    void Add(Value value, const SourceLine& source, YAML::anchor_t anchor, std::size_t values = 1) {
        value.Source = source;
        if (anchor) _anchors[anchor] = {value, values};
        if (_open.empty()) return void(Root = std::move(value));
        Open& parent = _open.back();
        parent.Values += values;
        if (parent.Collection.IsList()) return parent.Collection.Add(std::move(value));
        if (!parent.Key) return void(parent.Key = std::move(value));

        const Value key = *std::exchange(parent.Key, std::nullopt);
        if (parent.Collection.Find(key.AsText())) key.Fail("'{}' is given twice", key.AsText());
        value.Source = key.Source;
        parent.Collection.Entries().push_back({key.AsText(), std::move(value)});
    }

    std::shared_ptr<const std::string> _file;
    std::vector<Open> _open;
    std::map<YAML::anchor_t, Anchored> _anchors;
    // In the whole document, each alias counting all that it copies.
    std::size_t _values = 0;
};

class Expander {
public:
    explicit Expander(const std::function<const Value*(const std::string&)>& findSource) : _findSource(findSource) {}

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

    static void SubstituteText(Value& value, const Value& parameters) {
        std::string text = value.AsText();
        if (text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1])))
            return void(value = Parameter(parameters, text.substr(1), value));
        for (auto open = text.find("${"); open != std::string::npos; open = text.find("${", open)) {
            const auto close = text.find('}', open);
            if (close == std::string::npos) value.Fail("'${{' is not closed");
            const std::string& filling = Parameter(parameters, text.substr(open + 2, close - open - 2), value).AsText();
            text.replace(open, close + 1 - open, filling);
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
        if (++_depth > DeepestNesting) like.Fail("'{}' contains itself", like.AsText());
        Value result = Instantiate(*source, variant.Find("with"));
        --_depth;
        variant.Remove("like");
        variant.Remove("with");
        Merge(result, std::move(variant));
        return result;
    }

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
    YamlTreeBuilder builder(fileName);
    try {
        std::istringstream stream(text);
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        throw DataError(builder.At(error.mark), error.msg);
    }
    return std::move(builder.Root);
}

Value ExpandDocument(const Value& source, const std::function<const Value*(const std::string&)>& findSource) {
    return Expander(findSource).Instantiate(source, nullptr);
}

} // namespace greenhold
