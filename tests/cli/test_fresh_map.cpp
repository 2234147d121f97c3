// SPDX-License-Identifier: MIT
#include "GridInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The runner's fresh map stands for a map made the usual way only while every
// default of a cell is zero bits: a default changed to anything else shows here.
// The first map and the later ones come from different memory; each, held
// beside the others or made after one was released, is at the defaults.
TEST(FreshMap, HoldsWhatAValueInitialisedMapHolds) {
    const auto Made = std::make_unique<TMap>();
    const auto Check = [&Made](const TMap& Fresh, const char* Which) {
        int Different = 0;
        for (int X = 0; X <= MapBound; ++X)
            for (int Y = 0; Y <= MapBound; ++Y) {
                const TCell &A = Fresh[X][Y], &B = (*Made)[X][Y];
                Different += A.Terrain != B.Terrain || A.Mark != B.Mark ||
                             std::memcmp(&A.Cost, &B.Cost, sizeof A.Cost) != 0 ||
                             std::memcmp(&A.G, &B.G, sizeof A.G) != 0 ||
                             std::memcmp(&A.H, &B.H, sizeof A.H) != 0 ||
                             std::memcmp(&A.F, &B.F, sizeof A.F) != 0 ||
                             !PointsEqual(A.Parent, B.Parent);
            }
        EXPECT_EQ(Different, 0) << Which;
    };
    TMapOwner First = FreshMap();
    Check(*First, "the first map");
    const TMapOwner Second = FreshMap();
    Check(*Second, "a map beside it");
    EXPECT_NE(First.get(), Second.get());
    // A used map released: the next one is fresh all the same.
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(*First, Start, Finish);
    First.reset();
    Check(*FreshMap(), "a map after one was used and released");
}

} // namespace
