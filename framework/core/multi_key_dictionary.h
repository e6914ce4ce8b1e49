#pragma once

#include <map>

namespace Orvane {

// Two-level map; reading a first key makes its inner map on demand.
template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    using Inner = std::map<K2, V>;

    MultiKeyDictionary() = default;

    Inner& operator[](const K1& key) { return std::map<K1, Inner>::operator[](key); }

    // Never creates an inner map.
    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) > 0;
    }
    bool ContainsKey(const K1& key1) const { return this->find(key1) != this->end(); }
};

}  // namespace Orvane
