#pragma once
// A map that keeps its keys in the order they were first inserted, with the
// part of QMap's interface that the shared dictionaries use. Lookups go
// through a hash; walking goes in insertion order.

#include <QHash>
#include <QList>
#include <QMap>

#include <initializer_list>
#include <utility>

template <typename Key, typename Value>
class OrderedMap
{
public:
    OrderedMap() = default;
    OrderedMap(std::initializer_list<std::pair<Key, Value>> entries)
    {
        for (const auto &[key, value] : entries)
            insert(key, value);
    }

    int size() const { return int(m_keys.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(const Key &key) const { return m_values.contains(key); }
    Value value(const Key &key, const Value &fallback = Value()) const { return m_values.value(key, fallback); }
    const QList<Key> &keys() const { return m_keys; }
    // Keeps the place of a key that is there already.
    void insert(const Key &key, const Value &value)
    {
        if (!m_values.contains(key))
            m_keys.append(key);
        m_values.insert(key, value);
    }
    Value &operator[](const Key &key)
    {
        if (!m_values.contains(key))
            m_keys.append(key);
        return m_values[key];
    }
    bool remove(const Key &key)
    {
        if (!m_values.remove(key))
            return false;
        m_keys.removeOne(key);
        return true;
    }
    void clear()
    {
        m_keys.clear();
        m_values.clear();
    }

    // Walking in insertion order: it.key(), it.value().
    class const_iterator
    {
    public:
        const_iterator(const OrderedMap *map, qsizetype at) : m_map(map), m_at(at) {}
        const Key &key() const { return m_map->m_keys[m_at]; }
        const Value &value() const { return *m_map->m_values.constFind(key()); }
        const Value &operator*() const { return value(); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

    private:
        const OrderedMap *m_map;
        qsizetype m_at;
    };
    const_iterator constBegin() const { return const_iterator(this, 0); }
    const_iterator constEnd() const { return const_iterator(this, m_keys.size()); }
    const_iterator begin() const { return constBegin(); }
    const_iterator end() const { return constEnd(); }
    const_iterator constFind(const Key &key) const
    {
        const qsizetype at = m_values.contains(key) ? m_keys.indexOf(key) : m_keys.size();
        return const_iterator(this, at);
    }

    // The same entries in a map sorted by key.
    QMap<Key, Value> toMap() const
    {
        QMap<Key, Value> sorted;
        for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
            sorted.insert(it.key(), it.value());
        return sorted;
    }

    bool operator==(const OrderedMap &other) const { return m_keys == other.m_keys && m_values == other.m_values; }

private:
    QList<Key> m_keys;
    QHash<Key, Value> m_values;
};
