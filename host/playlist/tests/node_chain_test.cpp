/*
 * Tests the doubly linked chain helpers on a bare node type that holds only its two links and a
 * one-letter name, so any order can be written and checked as a string. Chain builds a chain from
 * such a string and keeps the nodes in a deque, whose elements keep their addresses as more are
 * added. Its Order walk checks every back link, the tail and the count while it spells the order.
 * Each test edits the chain, then compares the spelled order and the current-node mark with what
 * the helper must leave.
 */
#include "host/playlist/node_chain.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace kvl::playlist {
namespace {

// Prev and Next are the links the chain helpers rewrite; name lets a test state an order as a
// string such as "abc".
struct TestNode {
  TestNode* Prev = nullptr;
  TestNode* Next = nullptr;
  char name = '?';
};

// A chain of nodes named 'a', 'b', ... with the current node at `current`
// (-1 for none).
class Chain {
 public:
  // Nodes go into the deque before they are linked, so the pointers handed to ChainAppend stay
  // valid for the life of the Chain.
  explicit Chain(const std::string& names, int current = 0) {
    for (char n : names) {
      nodes_.push_back(TestNode{nullptr, nullptr, n});
      ChainAppend(c, &nodes_.back());
    }
    // ChainAppend has already made node 0 current; this overrides it, so -1 leaves no current node
    // and an empty string never reaches ChainAt.
    c.current = current >= 0 && !names.empty() ? ChainAt(c, current) : nullptr;
  }
  TestNode* At(size_t i) { return ChainAt(c, i); }
  // Gives a node that is not in the chain, owned by the same deque, for tests that append or
  // insert it themselves.
  TestNode* Extra(char name) {
    nodes_.push_back(TestNode{nullptr, nullptr, name});
    return &nodes_.back();
  }

  // The names walking Next from head, after checking every link.
  std::string Order() const {
    std::string names;
    const TestNode* prev = nullptr;
    for (const TestNode* n = c.head; n != nullptr; n = n->Next) {
      EXPECT_EQ(n->Prev, prev) << "back link of " << n->name;
      names += n->name;
      prev = n;
    }
    // After the walk prev is the last node reached, so a broken Next link shows up here as a tail
    // or count that does not match.
    EXPECT_EQ(c.tail, prev);
    EXPECT_EQ(c.count, names.size());
    return names;
  }
  // '-' stands for no current node, matching the expected values in the tables below.
  char Current() const { return c.current == nullptr ? '-' : c.current->name; }

  NodeChain<TestNode> c;

 private:
  std::deque<TestNode> nodes_;
};

// Appending to an empty chain marks that node current; later appends only move the tail.
TEST(NodeChain, AppendMakesOnlyTheFirstNodeCurrent) {
  NodeChain<TestNode> c;
  TestNode a{nullptr, nullptr, 'a'}, b{nullptr, nullptr, 'b'};
  ChainAppend(c, &a);
  EXPECT_EQ(c.current, &a);
  ChainAppend(c, &b);
  EXPECT_EQ(c.current, &a);
  EXPECT_EQ(c.head, &a);
  EXPECT_EQ(c.tail, &b);
  EXPECT_EQ(c.count, 2u);
}

TEST(NodeChain, AppendAfterEmptyingStartsANewHead) {
  Chain chain("a");
  TestNode* a = chain.At(0);
  ChainUnlink(chain.c, a);
  EXPECT_EQ(chain.Order(), "");
  EXPECT_EQ(chain.Current(), '-');
  ChainAppend(chain.c, chain.Extra('z'));
  EXPECT_EQ(chain.Order(), "z");
  EXPECT_EQ(chain.Current(), 'z');
}

TEST(NodeChain, PositionLookups) {
  Chain chain("abc");
  struct Case {
    size_t position;
    char expected;  // '-' for null
  };
  // Positions 3 and 1000 both lie past the end of "abc", so both must give null rather than wrap
  // or stop at the tail.
  for (Case k : {Case{0, 'a'}, Case{2, 'c'}, Case{3, '-'}, Case{1000, '-'}}) {
    TestNode* n = chain.At(k.position);
    EXPECT_EQ(n == nullptr ? '-' : n->name, k.expected) << k.position;
  }
  EXPECT_EQ(ChainIndexOf(chain.c, chain.At(2)), 2);
  // A node that was never linked is not found, so its index is -1.
  TestNode stranger;
  EXPECT_EQ(ChainIndexOf(chain.c, &stranger), -1);
  Chain empty("");
  EXPECT_EQ(empty.At(0), nullptr);
  EXPECT_EQ(ChainIndexOf(empty.c, &stranger), -1);
}

TEST(NodeChain, NodesAtAscendingPositionsInOneWalk) {
  Chain chain("abcdef");
  // ChainNodesAt takes ascending positions and finds them all in one walk from the head.
  auto names = [&](const std::vector<size_t>& positions) {
    std::string found;
    for (TestNode* n : ChainNodesAt(chain.c, positions)) found += n->name;
    return found;
  };
  EXPECT_EQ(names({}), "");
  EXPECT_EQ(names({0, 2, 5}), "acf");
  EXPECT_EQ(names({1, 4, 6, 9}), "be") << "positions past the end are left out";
  EXPECT_EQ(names({0, 1, 2, 3, 4, 5}), "abcdef");
  EXPECT_EQ(names({1, 1, 3}), "bd") << "a repeated position counts once";
}

TEST(NodeChain, UnlinkFixesEndsAndPassesTheCurrentMark) {
  struct Case {
    const char* names;
    int current;
    size_t removed;
    const char* order;
    char current_after;
  };
  const Case cases[] = {
      {"abc", 0, 0, "bc", 'b'},  // current head goes to its successor
      {"abc", 1, 1, "ac", 'c'},  // current middle goes to its successor
      {"abc", 2, 2, "ab", 'b'},  // current tail goes back to its predecessor
      {"abc", 0, 2, "ab", 'a'},  // other nodes leave current alone
      {"abc", 2, 0, "bc", 'c'},
      {"a", 0, 0, "", '-'},      // the only node: no current
      {"ab", -1, 1, "a", '-'},
  };
  for (const Case& k : cases) {
    Chain chain(k.names, k.current);
    TestNode* node = chain.At(k.removed);
    ChainUnlink(chain.c, node);
    EXPECT_EQ(chain.Order(), k.order) << k.names << " remove " << k.removed;
    EXPECT_EQ(chain.Current(), k.current_after) << k.names << " remove " << k.removed;
    // The removed node leaves with both links cleared, so it cannot reach back into the chain.
    EXPECT_EQ(node->Prev, nullptr);
    EXPECT_EQ(node->Next, nullptr);
  }
}

TEST(NodeChain, SwapWithNextAtEveryPlace) {
  struct Case {
    const char* names;
    size_t position;
    const char* order;
  };
  // A swap at the tail, or in a one-node chain, has no next node, so the order stays as it was.
  const Case cases[] = {
      {"ab", 0, "ba"},    {"abc", 0, "bac"}, {"abc", 1, "acb"},
      {"abcd", 1, "acbd"}, {"abc", 2, "abc"}, {"a", 0, "a"},
  };
  for (const Case& k : cases) {
    Chain chain(k.names);
    TestNode* current = chain.c.current;
    ChainSwapWithNext(chain.c, chain.At(k.position));
    EXPECT_EQ(chain.Order(), k.order) << k.names << " at " << k.position;
    EXPECT_EQ(chain.c.current, current);
  }
}

TEST(NodeChain, InsertBeforeHeadMiddleAndTail) {
  struct Case {
    size_t before;
    const char* order;
  };
  for (Case k : {Case{0, "xabc"}, Case{1, "axbc"}, Case{2, "abxc"}}) {
    Chain chain("abc");
    ChainInsertBefore(chain.c, chain.Extra('x'), chain.At(k.before));
    EXPECT_EQ(chain.Order(), k.order);
    EXPECT_EQ(chain.Current(), 'a');
  }
}

TEST(NodeChain, RelinkFollowsTheGivenOrderAndKeepsCurrent) {
  Chain chain("abcd", 2);
  auto nodes = ChainNodes(chain.c);
  // The order is given by node, not by name: 'c' moves from position 2 to position 3 and is still
  // the current node.
  std::vector<TestNode*> order{nodes[3], nodes[1], nodes[0], nodes[2]};
  ChainRelink(chain.c, order);
  EXPECT_EQ(chain.Order(), "dbac");
  EXPECT_EQ(chain.Current(), 'c');

  Chain one("a");
  ChainRelink(one.c, ChainNodes(one.c));
  EXPECT_EQ(one.Order(), "a");
}

}  // namespace
}  // namespace kvl::playlist
