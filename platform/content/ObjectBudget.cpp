/*
 * Totals are built bottom-up over the description tree and remembered by each description's
 * address, so a template shared by many instances is walked once. Check compares the total with
 * the limit and, when it is over, has Over word the error; Chain supplies the templates to name by
 * following the largest parts down. The remembered totals hold only while the descriptions stay
 * alive and unchanged.
 */
#include "platform/content/ObjectBudget.h"

#include "platform/content/ObjectDesc.h"

namespace kestra {

// Sums saturate through Add: with a limit of 100, 60 + 50 gives 101, and adding more leaves it at
// 101.
size_t ObjectBudget::Count(const ObjectDesc& d) {
    if (auto it = counts_.find(&d); it != counts_.end()) return it->second;
    // A template instance makes the template's objects plus the children laid over it; a
    // plain object makes itself and its children.
    size_t n = d.instance ? Count(*d.instance->root) : 1;
    for (const auto& child : d.children) n = Add(n, Count(*child));
    // An override itself adds nothing, because it changes an object the template already counted;
    // only children it brings in are new.
    for (const auto& [path, od] : d.overrides)
        for (const auto& child : od->children) n = Add(n, Count(*child));
    counts_[&d] = n;
    return n;
}

std::string ObjectBudget::Chain(const ObjectDesc& d) {
    std::string chain;
    const ObjectDesc* at = &d;
    // Follow the biggest part down, naming every template on the way.
    for (int guard = 0; at && guard < 64; ++guard) {
        if (at->instance) {
            chain += (chain.empty() ? "" : " -> ") + at->instancePath;
            at = at->instance->root.get();
            continue;
        }
        const ObjectDesc* biggest = nullptr;
        // Parts over the limit all count as limit + 1, so among those the first is followed.
        for (const auto& child : at->children)
            if (!biggest || Count(*child) > Count(*biggest)) biggest = child.get();
        at = biggest;
    }
    return chain;
}

std::string ObjectBudget::Over(const ObjectDesc& d, const std::string& file) {
    std::string chain = Chain(d);
    return file + ": object '" + d.DisplayName() + "': makes more than " + std::to_string(limit_) +
           " objects, the limit of one scene or instantiation" +
           (chain.empty() ? std::string() : " (template chain: " + chain + ")");
}

std::optional<std::string> ObjectBudget::Check(const std::vector<std::shared_ptr<const ObjectDesc>>& roots,
                                               const std::string& file) {
    size_t total = 0;
    const ObjectDesc* biggest = nullptr;
    for (const auto& r : roots) {
        total = Add(total, Count(*r));
        if (!biggest || Count(*r) > Count(*biggest)) biggest = r.get();
    }
    // Going over the limit takes at least one counted root, so `biggest` is set below.
    if (total <= limit_) return std::nullopt;
    return Over(*biggest, file);
}

std::optional<std::string> ObjectBudget::Check(const ObjectDesc& root) {
    if (Count(root) <= limit_) return std::nullopt;
    return Over(root, root.file);
}

}  // namespace kestra
