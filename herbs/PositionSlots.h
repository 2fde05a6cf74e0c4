// SPDX-License-Identifier: MIT
// Positions in a list kept elsewhere, found by their hash: a table open to
// linear probing whose slots each hold a hash and a position, so that a
// lookup stays within a few cache lines. The list itself tells whether the
// kept thing at a position is the one sought.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class PositionSlots
{
public:
    // Makes room for one more position after `existing` ones (0 … existing-1),
    // placing them anew by `hashOf(position)` when the table grows or was
    // cleared.
    template<typename HashOf>
    void reserveFor(std::size_t existing, HashOf hashOf)
    {
        if ((existing + 1) * 2 <= m_slots.size())
            return;
        std::vector<std::uint64_t> slots(std::max<std::size_t>(m_slots.size() * 2, 1024), 0);
        while ((existing + 1) * 2 > slots.size())
            slots.resize(slots.size() * 2, 0);
        m_slots = std::move(slots);
        for (std::uint32_t position = 0; position < existing; ++position) {
            const std::uint32_t hash = hashOf(position);
            put(freeSlot(hash), hash, position);
        }
    }

    // The slot holding a position for which `same(position)` holds, among
    // those of this hash; or else the free slot where it belongs.
    template<typename Same>
    std::size_t find(std::uint32_t hash, Same same) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hash & mask;
        while (const std::uint64_t taken = m_slots[slot]) {
            if (taken >> 32 == hash && same(std::uint32_t(taken) - 1))
                return slot;
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    bool isTaken(std::size_t slot) const { return m_slots[slot] != 0; }
    std::uint32_t positionAt(std::size_t slot) const { return std::uint32_t(m_slots[slot]) - 1; }
    void put(std::size_t slot, std::uint32_t hash, std::uint32_t position)
    {
        m_slots[slot] = std::uint64_t(hash) << 32 | (position + 1);
    }
    void clear() { m_slots = {}; }

private:
    std::size_t freeSlot(std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        return slot;
    }

    std::vector<std::uint64_t> m_slots;
};
