// The playlist's list operations at 20000 and 100000 nodes: appending,
// the sorts (collect, sort, relink) and removing a scattered selection
// (every 10th node). The peer for the removal is the row-by-row way the
// list removed a selection before: each marked node looked up from the
// head, then found again and unlinked one at a time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "host/playlist/node_chain.h"
#include "host/playlist/sort_order.h"

namespace {

using namespace kvl::playlist;

// The fields the sorts read, laid out with the sizes of a playlist node so
// that walking the list touches as much memory.
struct Node {
  Node* Prev = nullptr;
  Node* Next = nullptr;
  char title[256] = {};
  char audioType[32] = {};
  char audioDataString[256] = {};
  char resourceName[260] = {};
  char resourceType[32] = {};
  char resourceDataString[256] = {};
  int32_t time = -1;
  uint32_t start = 0;
  uint32_t length = 0;
  int32_t sortKey = 0;
};

SortFields FieldsOf(const Node* n) {
  return {n->title,   n->time,   n->audioType, n->resourceName, n->resourceType, n->resourceDataString,
          n->audioDataString, n->start, n->length, n->sortKey};
}

// Nodes like the whole-program benchmark's generated list.
std::vector<Node> MakeNodes(size_t count) {
  static const char* words[] = {"intro", "battle", "theme", "ambient", "voice", "door", "explosion", "menu"};
  std::mt19937 random(16);
  std::vector<Node> nodes(count);
  for (Node& n : nodes) {
    std::snprintf(n.title, sizeof n.title, "%s %05u", words[random() % 8], unsigned(random() % 100000));
    std::snprintf(n.resourceName, sizeof n.resourceName, "C:\\GAMES\\GAME%02u\\SOUNDS%u.GRP",
                  unsigned(random() % 50), unsigned(random() % 8));
    std::strcpy(n.audioType, "WAV");
    std::strcpy(n.resourceType, "PLAIN");
    n.time = static_cast<int32_t>(random() % 600000) - 1;
    n.start = random();
    n.length = random() % (1u << 20);
  }
  return nodes;
}

NodeChain<Node> Link(std::vector<Node>& nodes) {
  NodeChain<Node> chain;
  for (Node& n : nodes) ChainAppend(chain, &n);
  return chain;
}

std::vector<size_t> EveryTenth(size_t count) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < count; i += 10) positions.push_back(i);
  return positions;
}

void BM_Append(benchmark::State& state) {
  std::vector<Node> nodes = MakeNodes(state.range(0));
  for (auto _ : state) {
    NodeChain<Node> chain = Link(nodes);
    benchmark::DoNotOptimize(chain.tail);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sort(benchmark::State& state, int command) {
  std::vector<Node> nodes = MakeNodes(state.range(0));
  NodeChain<Node> chain = Link(nodes);
  for (auto _ : state) {
    std::vector<Node*> order = ChainNodes(chain);
    if (command == kReverseList) {
      for (size_t i = 0; i < order.size(); ++i) order[i]->sortKey = static_cast<int32_t>(i);
    }
    SortByCommand(order, command, FieldsOf);
    ChainRelink(chain, order);
    benchmark::DoNotOptimize(chain.head);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_SortByTitle(benchmark::State& state) { Sort(state, kSortByAudioTitle); }
void BM_SortByResourceName(benchmark::State& state) { Sort(state, kSortByResourceName); }
void BM_SortByTime(benchmark::State& state) { Sort(state, kSortByTime); }
void BM_Reverse(benchmark::State& state) { Sort(state, kReverseList); }

// Times `remove` (chain, ascending positions) on a fresh chain each round.
template <class Remove>
void RemoveEveryTenth(benchmark::State& state, Remove remove) {
  std::vector<Node> nodes = MakeNodes(state.range(0));
  std::vector<size_t> positions = EveryTenth(nodes.size());
  for (auto _ : state) {
    state.PauseTiming();
    NodeChain<Node> chain = Link(nodes);
    state.ResumeTiming();
    remove(chain, positions);
    benchmark::DoNotOptimize(chain.count);
  }
}

void BM_RemoveEveryTenthOnePass(benchmark::State& state) {
  RemoveEveryTenth(state, [](NodeChain<Node>& chain, const std::vector<size_t>& positions) {
    for (Node* n : ChainNodesAt(chain, positions)) ChainUnlink(chain, n);
  });
}

void BM_RemoveEveryTenthRowByRow(benchmark::State& state) {
  RemoveEveryTenth(state, [](NodeChain<Node>& chain, const std::vector<size_t>& positions) {
    std::vector<Node*> marked;
    for (size_t row : positions) marked.push_back(ChainAt(chain, row));
    for (Node* n : marked) {
      long position = ChainIndexOf(chain, n);
      ChainUnlink(chain, ChainAt(chain, static_cast<size_t>(position)));
    }
  });
}

BENCHMARK(BM_Append)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTitle)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByResourceName)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTime)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reverse)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryTenthOnePass)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryTenthRowByRow)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
