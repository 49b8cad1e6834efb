// What a field decoder needs from the loader: object and template look-ups and a place to put
// errors. The loader prefixes each error with the file, the object and the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace kestra {

class GameObject;
struct TemplateAsset;

class DecodeContext {
  public:
    virtual ~DecodeContext() = default;
    // {"ref": "id"} or {"path": "A/B"}; null reads as none. Reports an error and gives nullptr
    // when it names nothing.
    virtual GameObject* ResolveObject(const Value& ref) = 0;
    // A template by resource path; reports an error and gives nullptr when there is none.
    virtual std::shared_ptr<const TemplateAsset> ResolveTemplate(const std::string& path) = 0;
    virtual void Error(const std::string& message) = 0;

    // The field being decoded, for messages: "levels[2].Items[0].Item".
    std::string FieldPath() const;
    std::vector<std::string> fieldPath;

    struct Scope {
        Scope(DecodeContext& c, std::string part) : ctx(c) { ctx.fieldPath.push_back(std::move(part)); }
        ~Scope() { ctx.fieldPath.pop_back(); }
        DecodeContext& ctx;
    };
};

}  // namespace kestra
