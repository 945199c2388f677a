#pragma once

#include <QHash>
#include <utility>

// A hash table key that keeps its hash. Growing a table of many thousand font names or paths
// otherwise hashes every name again, reading each from wherever it lies in memory, and a lookup
// tells unequal keys apart by their hashes without reading their names.
template <class Key> struct HashedKey {
    explicit HashedKey(Key key)
        : value(std::move(key)), hash(qHash(value, QHashSeed::globalSeed())) {}

    Key value;
    size_t hash;

    friend bool operator==(const HashedKey& a, const HashedKey& b) {
        return a.hash == b.hash && a.value == b.value;
    }
    friend size_t qHash(const HashedKey& key, size_t) { return key.hash; }
};
