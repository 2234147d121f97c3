// SPDX-License-Identifier: MIT
// The memory of a search's arrays of one entry a cell. It comes zeroed from the
// system and is mapped page by page as the search first touches it, so a short
// search on a big grid costs only the pages it reaches. Above a couple of
// megabytes it is asked for in huge pages where the system grants them: a search
// on a big grid steps across rows thousands of cells apart, and with small pages
// nearly every row is a page of its own for the address translation to miss.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace GridDetail {

// Bytes of zeroed memory, never touched here; huge pages are asked for and the
// request's refusal is silent.
class TZeroedBlock {
public:
    TZeroedBlock() = default;
    explicit TZeroedBlock(std::size_t Bytes); // throws std::bad_alloc
    TZeroedBlock(const TZeroedBlock&) = delete;
    TZeroedBlock& operator=(const TZeroedBlock&) = delete;
    TZeroedBlock(TZeroedBlock&& Other) noexcept { Swap(Other); }
    TZeroedBlock& operator=(TZeroedBlock&& Other) noexcept {
        TZeroedBlock Gone(std::move(Other));
        Swap(Gone);
        return *this;
    }
    ~TZeroedBlock();

    void* Data() const { return Data_; }

private:
    void Swap(TZeroedBlock& Other) noexcept {
        std::swap(Data_, Other.Data_);
        std::swap(Mapped, Other.Mapped);
    }
    void* Data_ = nullptr;
    std::size_t Mapped = 0; // the length of the mapping, or 0 for the heap's memory
};

// Count entries of a trivial type, all bits zero until written. Growing it gives a
// new zeroed array: what a search left there belongs to a grid of another stride.
template <class T> class TCellArray {
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "cell arrays hold plain values, all bits zero at first");

public:
    using value_type = T;
    TCellArray() = default;
    TCellArray(const TCellArray& Other) : TCellArray() { *this = Other; }
    TCellArray& operator=(const TCellArray& Other) {
        if (this != &Other) {
            TZeroedBlock Copy(Other.Count * sizeof(T));
            if (Other.Count > 0)
                std::memcpy(Copy.Data(), Other.Block.Data(), Other.Count * sizeof(T));
            Block = std::move(Copy);
            Count = Other.Count;
        }
        return *this;
    }
    TCellArray(TCellArray&&) noexcept = default;
    TCellArray& operator=(TCellArray&&) noexcept = default;

    std::size_t size() const { return Count; }
    T* data() { return static_cast<T*>(Block.Data()); }
    const T* data() const { return static_cast<const T*>(Block.Data()); }
    T& operator[](std::size_t I) { return data()[I]; }
    const T& operator[](std::size_t I) const { return data()[I]; }

    // At least N entries, all zero when it had to grow.
    void Reserve(std::size_t N) {
        if (N <= Count)
            return;
        Block = TZeroedBlock(N * sizeof(T));
        Count = N;
    }

private:
    TZeroedBlock Block;
    std::size_t Count = 0;
};

} // namespace GridDetail
