// The list mechanics of the playlist over any record with Prev and Next
// pointers: appending, unlinking, swapping neighbours, inserting and
// relinking in a new order, with head, tail, count and the current node
// kept right. Platform-free, so it is tested on plain records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl::playlist {

template <class Node>
struct NodeChain {
  Node* head = nullptr;
  Node* tail = nullptr;
  uint32_t count = 0;
  Node* current = nullptr;
};

// Links the node at the end; the first node of an empty chain becomes
// current.
template <class Node>
void ChainAppend(NodeChain<Node>& c, Node* node) {
  node->Next = nullptr;
  if (c.head == nullptr) {
    node->Prev = nullptr;
    c.head = c.tail = c.current = node;
  } else {
    c.tail->Next = node;
    node->Prev = c.tail;
    c.tail = node;
  }
  ++c.count;
}

// The node at 0-based `position`, null when the chain is shorter.
template <class Node>
Node* ChainAt(const NodeChain<Node>& c, size_t position) {
  Node* node = c.head;
  for (size_t i = 0; node != nullptr && i < position; ++i) node = node->Next;
  return node;
}

template <class Node>
long ChainIndexOf(const NodeChain<Node>& c, const Node* wanted) {
  long i = 0;
  for (const Node* node = c.head; node != nullptr; node = node->Next, ++i) {
    if (node == wanted) return i;
  }
  return -1;
}

// The nodes at the given ascending positions, found in one walk; positions
// past the end and repeated positions are left out.
template <class Node>
std::vector<Node*> ChainNodesAt(const NodeChain<Node>& c, const std::vector<size_t>& positions) {
  std::vector<Node*> found;
  found.reserve(positions.size());
  auto wanted = positions.begin();
  size_t index = 0;
  for (Node* node = c.head; node != nullptr && wanted != positions.end(); node = node->Next, ++index) {
    if (*wanted != index) continue;
    found.push_back(node);
    while (wanted != positions.end() && *wanted <= index) ++wanted;
  }
  return found;
}

// Takes the node out of the chain. A current node passes the mark to its
// successor, or to its predecessor when it was the last.
template <class Node>
void ChainUnlink(NodeChain<Node>& c, Node* node) {
  Node* prev = node->Prev;
  Node* next = node->Next;
  if (prev != nullptr) prev->Next = next; else c.head = next;
  if (next != nullptr) next->Prev = prev; else c.tail = prev;
  if (c.current == node) c.current = next != nullptr ? next : prev;
  node->Prev = node->Next = nullptr;
  --c.count;
}

// Links `node` immediately before `before`, which is in the chain.
template <class Node>
void ChainInsertBefore(NodeChain<Node>& c, Node* node, Node* before) {
  node->Prev = before->Prev;
  node->Next = before;
  if (before->Prev != nullptr) before->Prev->Next = node; else c.head = node;
  before->Prev = node;
  ++c.count;
}

// Exchanges the node with its successor; nothing for the last node.
template <class Node>
void ChainSwapWithNext(NodeChain<Node>& c, Node* node) {
  Node* next = node->Next;
  if (next == nullptr) return;
  Node* prev = node->Prev;
  Node* after = next->Next;
  if (prev != nullptr) prev->Next = next; else c.head = next;
  next->Prev = prev;
  next->Next = node;
  node->Prev = next;
  node->Next = after;
  if (after != nullptr) after->Prev = node; else c.tail = node;
}

template <class Node>
std::vector<Node*> ChainNodes(const NodeChain<Node>& c) {
  std::vector<Node*> nodes;
  nodes.reserve(c.count);
  for (Node* node = c.head; node != nullptr; node = node->Next) nodes.push_back(node);
  return nodes;
}

// Relinks the chain in the given order (a permutation of its nodes).
// The current node is not touched.
template <class Node>
void ChainRelink(NodeChain<Node>& c, const std::vector<Node*>& order) {
  Node* prev = nullptr;
  for (Node* node : order) {
    node->Prev = prev;
    if (prev != nullptr) prev->Next = node;
    prev = node;
  }
  if (prev != nullptr) prev->Next = nullptr;
  c.head = order.empty() ? nullptr : order.front();
  c.tail = prev;
  c.count = static_cast<uint32_t>(order.size());
}

}  // namespace kvl::playlist
