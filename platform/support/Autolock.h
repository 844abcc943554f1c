// Holds a lock for the lifetime of a scope. Works with a BLocker and with
// any object that has bool Lock() and void Unlock() (a looper, a window).
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>

#include <concepts>

class BAutolock {
public:
	explicit				BAutolock(BLocker* locker)
								{ _Acquire(locker); }
	explicit				BAutolock(BLocker& locker)
								{ _Acquire(&locker); }

	template<typename T>
		requires requires(T* object) {
			{ object->Lock() } -> std::convertible_to<bool>;
			object->Unlock();
		}
	explicit				BAutolock(T* object)
								{ _Acquire(object); }

	template<typename T>
		requires requires(T* object) {
			{ object->Lock() } -> std::convertible_to<bool>;
			object->Unlock();
		}
	explicit				BAutolock(T& object)
								{ _Acquire(&object); }

							~BAutolock() { Unlock(); }

							BAutolock(const BAutolock&) = delete;
			BAutolock&		operator=(const BAutolock&) = delete;

			bool			IsLocked() const { return fObject != nullptr; }

	// Gives the lock up before the scope ends.
			void			Unlock()
							{
								if (fObject != nullptr)
									fUnlock(fObject);
								fObject = nullptr;
							}

private:
	template<typename T>
			void			_Acquire(T* object)
							{
								if (object == nullptr || !object->Lock())
									return;
								fObject = object;
								fUnlock = [](void* locked) {
									static_cast<T*>(locked)->Unlock();
								};
							}

			void*			fObject = nullptr;
			void			(*fUnlock)(void*) = nullptr;
};

#endif	// _AUTOLOCK_H
