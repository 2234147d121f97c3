// SPDX-License-Identifier: MIT
// Our searches beside Boost.Graph's astar_search on the same grid graph, under
// the octile rules: straight steps cost 1, diagonals the square root of 2, and no
// diagonal past a wall's corner. bench/peers.sh runs it in rounds, interleaved
// with PathFinding.js on the same files (bench/pathfinding-peer.js).
//   astar-peer-bench FILE START_X START_Y FINISH_X FINISH_Y SEARCHES
// reads the benchmark map file and times SEARCHES searches of each kind between
// the two cells (from 0), interleaved; one line per search: KIND NANOSECONDS COST.

#include "BenchmarkGrid.h"
#include "BenchmarkMap.h"
#include "GridSearch.h"

#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using TGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                  boost::property<boost::edge_weight_t, double>>;
using TVertex = boost::graph_traits<TGraph>::vertex_descriptor;

// The grid's passable cells as vertices (index Y * Width + X, from 0) and their
// octile steps as edges.
TGraph OctileGraph(const TGrid& Grid) {
    const int W = Grid.Width(), H = Grid.Height();
    std::vector<std::pair<std::size_t, std::size_t>> Edges;
    std::vector<double> Weights;
    const auto Open = [&](int X, int Y) {
        return X >= 0 && Y >= 0 && X < W && Y < H && Grid.Passable({X + 1, Y + 1});
    };
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            if (!Open(X, Y))
                continue;
            for (int Dy = -1; Dy <= 1; ++Dy)
                for (int Dx = -1; Dx <= 1; ++Dx) {
                    if ((Dx == 0 && Dy == 0) || !Open(X + Dx, Y + Dy))
                        continue;
                    if (Dx != 0 && Dy != 0 && (!Open(X + Dx, Y) || !Open(X, Y + Dy)))
                        continue;
                    Edges.emplace_back(static_cast<std::size_t>(Y) * W + X,
                                       static_cast<std::size_t>(Y + Dy) * W + X + Dx);
                    Weights.push_back(Dx != 0 && Dy != 0 ? std::sqrt(2.0) : 1.0);
                }
        }
    return TGraph(boost::edges_are_sorted, Edges.begin(), Edges.end(), Weights.begin(),
                  static_cast<std::size_t>(W) * H);
}

struct TFoundGoal {};

class TGoalVisitor : public boost::default_astar_visitor {
public:
    explicit TGoalVisitor(TVertex Goal) : Goal(Goal) {}
    void examine_vertex(TVertex V, const TGraph&) const {
        if (V == Goal)
            throw TFoundGoal{};
    }

private:
    TVertex Goal;
};

class TOctileDistance : public boost::astar_heuristic<TGraph, double> {
public:
    TOctileDistance(int Width, TVertex Goal) : Width(Width), Goal(Goal) {}
    double operator()(TVertex V) const {
        const double Dx = std::abs(static_cast<long>(V % Width) - static_cast<long>(Goal % Width));
        const double Dy = std::abs(static_cast<long>(V / Width) - static_cast<long>(Goal / Width));
        return std::max(Dx, Dy) + (std::sqrt(2.0) - 1.0) * std::min(Dx, Dy);
    }

private:
    long Width;
    TVertex Goal;
};

// One Boost search, with its property maps made for it, as astar_search wants
// them; the cost of the route found.
double BoostSearch(const TGraph& Graph, int Width, TVertex Start, TVertex Goal,
                   std::vector<TVertex>& Parent, std::vector<double>& Distance) {
    try {
        boost::astar_search(
            Graph, Start, TOctileDistance(Width, Goal),
            boost::predecessor_map(
                boost::make_iterator_property_map(Parent.begin(), get(boost::vertex_index, Graph)))
                .distance_map(boost::make_iterator_property_map(Distance.begin(),
                                                                get(boost::vertex_index, Graph)))
                .visitor(TGoalVisitor(Goal)));
    } catch (const TFoundGoal&) {
        return Distance[Goal];
    }
    return -1;
}

int Run(char** Argv) {
    std::ifstream In(Argv[0], std::ios::binary);
    const std::string Text((std::istreambuf_iterator<char>(In)), {});
    const TGrid Grid = GridFromBenchmark(ParseBenchmarkMap(Text), TRules::Octile);
    const TGridPoint Start{std::atoi(Argv[1]) + 1, std::atoi(Argv[2]) + 1};
    const TGridPoint Finish{std::atoi(Argv[3]) + 1, std::atoi(Argv[4]) + 1};
    const int Searches = std::atoi(Argv[5]);
    const TGraph Graph = OctileGraph(Grid);
    const TVertex From = static_cast<TVertex>(Start.Y - 1) * Grid.Width() + Start.X - 1;
    const TVertex To = static_cast<TVertex>(Finish.Y - 1) * Grid.Width() + Finish.X - 1;
    std::vector<TVertex> Parent(num_vertices(Graph));
    std::vector<double> Distance(num_vertices(Graph));
    TGridSearch Search;
    using TClock = std::chrono::steady_clock;
    const auto Ns = [](TClock::time_point A, TClock::time_point B) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(B - A).count());
    };
    // One search of each kind first, untimed: pages touched, caches warm.
    Search.Run(Grid, Start, Finish, TRules::Octile, TAlgorithm::Astar);
    Search.Run(Grid, Start, Finish, TRules::Octile, TAlgorithm::Jps);
    BoostSearch(Graph, Grid.Width(), From, To, Parent, Distance);
    for (int I = 0; I < Searches; ++I) {
        for (const TAlgorithm A : {TAlgorithm::Astar, TAlgorithm::Jps}) {
            const auto T0 = TClock::now();
            const TSearchOutcome R = Search.Run(Grid, Start, Finish, TRules::Octile, A);
            const auto T1 = TClock::now();
            std::printf("%s %lld %.9f\n", AlgorithmName(A), Ns(T0, T1), R.PathCost);
        }
        const auto T0 = TClock::now();
        const double Cost = BoostSearch(Graph, Grid.Width(), From, To, Parent, Distance);
        const auto T1 = TClock::now();
        std::printf("boost-astar %lld %.9f\n", Ns(T0, T1), Cost);
    }
    return 0;
}

} // namespace

int main(int Argc, char** Argv) {
    try {
        if (Argc == 7)
            return Run(Argv + 1);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "astar-peer-bench: %s\n", E.what());
        return 2;
    }
    std::fprintf(stderr, "usage: astar-peer-bench FILE SX SY FX FY SEARCHES\n");
    return 2;
}
