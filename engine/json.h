// JSON documents for every reader of the game and the engine.
//
// The parser stack that RapidJSON 1.1 ships adds an offset to its null pointer on the first push
// (`stackTop_ + n > stackEnd_` before anything was allocated): undefined behaviour on every
// parse, which the sanitizers rightly report. Our documents name a stack allocator of their own,
// and the library's stack template is given for it here with the same interface and the same
// growth, but with sizes compared instead of pointers formed past the end. The system headers
// stay as they are.
#pragma once

#include <rapidjson/allocators.h>
#include <rapidjson/internal/stack.h>

#include <cstddef>

namespace eng {

// The C library's allocator under a name of its own, so that the stack below is the one used.
class JsonStackAllocator : public rapidjson::CrtAllocator {};

}  // namespace eng

RAPIDJSON_NAMESPACE_BEGIN
namespace internal {

template <>
class Stack<eng::JsonStackAllocator> {
public:
    using Allocator = eng::JsonStackAllocator;

    Stack(Allocator* allocator, size_t stackCapacity) : allocator_(allocator), initialCapacity_(stackCapacity) {}
    Stack(Stack&& rhs) noexcept { Take(rhs); }
    ~Stack() { Destroy(); }
    Stack& operator=(Stack&& rhs) noexcept {
        if (&rhs != this) {
            Destroy();
            Take(rhs);
        }
        return *this;
    }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    void Swap(Stack& rhs) noexcept {
        internal::Swap(allocator_, rhs.allocator_);
        internal::Swap(ownAllocator_, rhs.ownAllocator_);
        internal::Swap(stack_, rhs.stack_);
        internal::Swap(size_, rhs.size_);
        internal::Swap(capacity_, rhs.capacity_);
        internal::Swap(initialCapacity_, rhs.initialCapacity_);
    }

    void Clear() { size_ = 0; }

    void ShrinkToFit() {
        if (Empty()) {
            Allocator::Free(stack_);
            stack_ = nullptr;
            capacity_ = 0;
        } else {
            Resize(size_);
        }
    }

    template <typename T>
    void Reserve(size_t count = 1) {
        if (capacity_ - size_ < sizeof(T) * count) Expand<T>(count);
    }

    template <typename T>
    T* Push(size_t count = 1) {
        Reserve<T>(count);
        return PushUnsafe<T>(count);
    }

    template <typename T>
    T* PushUnsafe(size_t count = 1) {
        RAPIDJSON_ASSERT(capacity_ - size_ >= sizeof(T) * count);
        T* ret = reinterpret_cast<T*>(stack_ + size_);
        size_ += sizeof(T) * count;
        return ret;
    }

    template <typename T>
    T* Pop(size_t count) {
        RAPIDJSON_ASSERT(size_ >= count * sizeof(T));
        size_ -= count * sizeof(T);
        return reinterpret_cast<T*>(stack_ + size_);
    }

    template <typename T>
    T* Top() {
        RAPIDJSON_ASSERT(size_ >= sizeof(T));
        return reinterpret_cast<T*>(stack_ + size_ - sizeof(T));
    }
    template <typename T>
    const T* Top() const {
        RAPIDJSON_ASSERT(size_ >= sizeof(T));
        return reinterpret_cast<const T*>(stack_ + size_ - sizeof(T));
    }

    // An empty stack may have no memory yet: no offset is ever added to a null pointer.
    template <typename T>
    T* End() {
        return reinterpret_cast<T*>(stack_ ? stack_ + size_ : nullptr);
    }
    template <typename T>
    const T* End() const {
        return reinterpret_cast<const T*>(stack_ ? stack_ + size_ : nullptr);
    }
    template <typename T>
    T* Bottom() {
        return reinterpret_cast<T*>(stack_);
    }
    template <typename T>
    const T* Bottom() const {
        return reinterpret_cast<const T*>(stack_);
    }

    bool HasAllocator() const { return allocator_ != nullptr; }
    Allocator& GetAllocator() {
        RAPIDJSON_ASSERT(allocator_);
        return *allocator_;
    }

    bool Empty() const { return size_ == 0; }
    size_t GetSize() const { return size_; }
    size_t GetCapacity() const { return capacity_; }

private:
    template <typename T>
    void Expand(size_t count) {
        size_t newCapacity;
        if (!stack_) {
            if (!allocator_) ownAllocator_ = allocator_ = RAPIDJSON_NEW(Allocator());
            newCapacity = initialCapacity_;
        } else {
            newCapacity = capacity_ + (capacity_ + 1) / 2;
        }
        const size_t newSize = size_ + sizeof(T) * count;
        if (newCapacity < newSize) newCapacity = newSize;
        Resize(newCapacity);
    }

    void Resize(size_t newCapacity) {
        stack_ = static_cast<char*>(allocator_->Realloc(stack_, capacity_, newCapacity));
        capacity_ = newCapacity;
    }

    void Destroy() {
        Allocator::Free(stack_);
        RAPIDJSON_DELETE(ownAllocator_);
    }

    void Take(Stack& rhs) {
        allocator_ = rhs.allocator_;
        ownAllocator_ = rhs.ownAllocator_;
        stack_ = rhs.stack_;
        size_ = rhs.size_;
        capacity_ = rhs.capacity_;
        initialCapacity_ = rhs.initialCapacity_;
        rhs.allocator_ = rhs.ownAllocator_ = nullptr;
        rhs.stack_ = nullptr;
        rhs.size_ = rhs.capacity_ = rhs.initialCapacity_ = 0;
    }

    Allocator* allocator_ = nullptr;
    Allocator* ownAllocator_ = nullptr;
    char* stack_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t initialCapacity_ = 0;
};

}  // namespace internal
RAPIDJSON_NAMESPACE_END

#include <rapidjson/document.h>

namespace eng {

// A document whose parser (and the reader inside it) use the stack above.
using JsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>, JsonStackAllocator>;
using JsonValue = rapidjson::Value;

}  // namespace eng
