// What the coldstart prepares for one function: the method that prepared it (its index in
// the registry of methods, 0 for none) and that method's data, owned together in one
// record. The store does not know the methods: the data are held through a pointer without
// their type, and only the method that put them there reads them back, after its index has
// been compared (methods/method.h), so no evaluation can read another method's data.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace vorn {

inline constexpr int listCapacity = 1024;  // entries of one list

// A counted list of up to 1024 doubles, indices 1..1024.
struct TvalueList {
  std::uint16_t count = 0;
  double values[listCapacity + 1] = {};
};

// A method as the store knows it: its index in the registry of methods, 0 for none.
using MethodIndex = std::uint8_t;
inline constexpr MethodIndex noMethod = 0;

class PreparedFunction {
 public:
  PreparedFunction() = default;

  // Holds `data`, the prepared data of the method named by its type's `method`.
  template <class Data>
    requires(!std::is_same_v<std::remove_cvref_t<Data>, PreparedFunction>)
  PreparedFunction& operator=(Data&& data) {
    using Held = std::remove_cvref_t<Data>;
    data_ = Owned(new Held(std::forward<Data>(data)), [](void* p) { delete static_cast<Held*>(p); });
    index_ = static_cast<MethodIndex>(Held::method);
    return *this;
  }

  // The registry index of the method that prepared the record, 0 for none.
  MethodIndex index() const { return index_; }
  // The data, for the method with that index to cast back.
  const void* data() const { return data_.get(); }
  void* data() { return data_.get(); }

 private:
  using Owned = std::unique_ptr<void, void (*)(void*)>;
  MethodIndex index_ = noMethod;
  Owned data_{nullptr, nullptr};  // no deleter is called for no data
};

}  // namespace vorn
