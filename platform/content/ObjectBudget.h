// Counts the objects that building object descriptions would make, template instances
// expanded, without making any: a handful of template files can otherwise fan out into
// millions of objects.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestra {

struct ObjectDesc;

class ObjectBudget {
  public:
    explicit ObjectBudget(size_t limit) : limit_(limit) {}

    // Nothing when the trees fit the limit; otherwise the error line, naming the file, the
    // object and the chain of templates that makes the most objects.
    std::optional<std::string> Check(const std::vector<std::shared_ptr<const ObjectDesc>>& roots,
                                     const std::string& file);
    std::optional<std::string> Check(const ObjectDesc& root);

    // The objects one description makes; limit + 1 stands for "more than the limit".
    size_t Count(const ObjectDesc& desc);

  private:
    size_t Add(size_t a, size_t b) const { return a + b > limit_ ? limit_ + 1 : a + b; }
    std::string Chain(const ObjectDesc& desc);
    std::string Over(const ObjectDesc& desc, const std::string& file);

    size_t limit_;
    std::unordered_map<const ObjectDesc*, size_t> counts_;
};

}  // namespace kestra
