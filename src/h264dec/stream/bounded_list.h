// A short list in place, for references and the pictures that a context holds.
#pragma once

#include <algorithm>

namespace ormix::h264 {

template <class T, int kCapacity>
class BoundedList {
 public:
  int Size() const { return size_; }
  T& operator[](int index) { return items_[index]; }
  const T& operator[](int index) const { return items_[index]; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }

  void Clear() { size_ = 0; }

  // A full list takes no more.
  void Append(const T& item) {
    if (size_ < kCapacity) items_[size_++] = item;
  }

  // Keeps the list ascending by key(item); an item goes behind its equals.
  template <class Key>
  void InsertSorted(const T& item, Key key) {
    Append(item);
    for (int i = size_ - 1; i > 0 && key(items_[i]) < key(items_[i - 1]); --i) {
      std::swap(items_[i], items_[i - 1]);
    }
  }

 private:
  int size_ = 0;
  T items_[kCapacity];
};

}  // namespace ormix::h264
