#pragma once
// Whole numbers drawn evenly from a range, the same on every C++ library: the standard's
// distributions leave the method to the library, and the browser build's draws other numbers
// than the desktop's from the same generator. This is the method of the desktop's library
// (GCC's: Lemire's multiply-and-shift with rejection), so seeded runs there draw what they
// always drew, and the browser's draw the same.
#include <cstdint>
#include <limits>
#include <type_traits>

namespace eng {

namespace detail {

template <typename Wide, typename Narrow, typename Gen>
Narrow multiplyShift(Gen& g, Narrow range) {
    Wide product = Wide(g() - Gen::min()) * Wide(range);
    Narrow low = Narrow(product);
    if (low < range) {
        const Narrow threshold = Narrow(-range) % range;
        while (low < threshold) {
            product = Wide(g() - Gen::min()) * Wide(range);
            low = Narrow(product);
        }
    }
    return Narrow(product >> std::numeric_limits<Narrow>::digits);
}

}  // namespace detail

// Uniform in [lo, hi], both ends included, from a generator with 32 or 64 bits of output.
template <typename Int, typename Gen>
Int uniformInt(Gen& g, Int lo, Int hi) {
    using Out = std::make_unsigned_t<Int>;
    using Word = std::common_type_t<typename Gen::result_type, Out>;
    static_assert(Gen::min() == 0, "a generator that starts at 0");
    constexpr Word genRange = Word(Gen::max() - Gen::min());
    const Word range = Word(Out(hi) - Out(lo));
    static_assert(genRange == std::numeric_limits<uint32_t>::max() || genRange == std::numeric_limits<uint64_t>::max(),
                  "a generator of 32 or 64 whole bits");
    Word ret;
    if (range == genRange) {
        ret = Word(g() - Gen::min());
    } else if constexpr (genRange == std::numeric_limits<uint64_t>::max()) {
        ret = Word(detail::multiplyShift<unsigned __int128, uint64_t>(g, uint64_t(range) + 1));
    } else {
        ret = Word(detail::multiplyShift<uint64_t, uint32_t>(g, uint32_t(range) + 1));
    }
    return Int(Out(ret) + Out(lo));
}

}  // namespace eng
