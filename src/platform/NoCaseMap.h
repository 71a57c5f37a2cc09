#pragma once
// A dictionary keyed by text that compares its keys without regard to
// letter case (Unicode case folding) and keeps them in the order they were
// first inserted. The book dictionaries of the main window are of this kind:
// "in" finds the entry of "IN", and walking them goes in the order the books
// were read. A key keeps the spelling it was first inserted with; inserting
// it again in another case replaces the value only.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

template <typename Value>
class NoCaseMap
{
public:
    NoCaseMap() = default;
    NoCaseMap(std::initializer_list<std::pair<QString, Value>> entries)
    {
        for (const auto &e : entries)
            insert(e.first, e.second);
    }

    int size() const { return int(m_keys.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(const QString &key) const { return m_at.contains(fold(key)); }

    // The key as it was first inserted, or the empty text.
    QString storedKey(const QString &key) const
    {
        const auto it = m_at.constFind(fold(key));
        return it == m_at.constEnd() ? QString() : m_keys[*it];
    }
    Value value(const QString &key, const Value &fallback = Value()) const
    {
        const auto it = m_at.constFind(fold(key));
        return it == m_at.constEnd() ? fallback : m_values[*it];
    }
    const QStringList &keys() const { return m_keys; }
    // The entries by their stored keys, sorted.
    QMap<QString, Value> toMap() const
    {
        QMap<QString, Value> out;
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            out.insert(m_keys[i], m_values[i]);
        return out;
    }

    void insert(const QString &key, const Value &value) { (*this)[key] = value; }
    Value &operator[](const QString &key)
    {
        const QString folded = fold(key);
        const auto it = m_at.constFind(folded);
        if (it != m_at.constEnd())
            return m_values[*it];
        m_at.insert(folded, m_keys.size());
        m_keys.append(key);
        m_values.append(Value());
        return m_values.last();
    }
    bool remove(const QString &key)
    {
        const auto it = m_at.constFind(fold(key));
        if (it == m_at.constEnd())
            return false;
        const qsizetype at = *it;
        m_keys.removeAt(at);
        m_values.removeAt(at);
        m_at.clear();
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            m_at.insert(fold(m_keys[i]), i);
        return true;
    }
    void clear()
    {
        m_keys.clear();
        m_values.clear();
        m_at.clear();
    }

    // Walking in insertion order: it.key(), it.value().
    class const_iterator
    {
    public:
        const_iterator(const NoCaseMap *map, qsizetype at) : m_map(map), m_at(at) {}
        const QString &key() const { return m_map->m_keys[m_at]; }
        const Value &value() const { return m_map->m_values[m_at]; }
        const Value &operator*() const { return value(); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

    private:
        const NoCaseMap *m_map;
        qsizetype m_at;
    };
    const_iterator constBegin() const { return const_iterator(this, 0); }
    const_iterator constEnd() const { return const_iterator(this, m_keys.size()); }
    const_iterator begin() const { return constBegin(); }
    const_iterator end() const { return constEnd(); }

private:
    static QString fold(const QString &key) { return key.toCaseFolded(); }

    QStringList m_keys;             // first spelling of each key, in order
    QList<Value> m_values;          // by the same position
    QHash<QString, qsizetype> m_at; // folded key -> position
};
