#pragma once
// The identity of a provider class and the way to make one. Ratio tables are keyed by it, and the
// ad manager keeps exactly one provider per class. Two classes are the same only when they are the
// same object, so every class lives in static storage (see ProviderClassOf) or in a test fixture.
#include <functional>
#include <memory>
#include <string>

class AdProvider;

class AdProviderClass {
public:
    using Factory = std::function<std::shared_ptr<AdProvider>()>;

    AdProviderClass(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}
    AdProviderClass(const AdProviderClass&) = delete;
    AdProviderClass& operator=(const AdProviderClass&) = delete;

    // The class's name, for logs ("UnityAdsProvider").
    const std::string& Name() const { return name_; }
    // A new provider of this class, made with its constructor without arguments.
    std::shared_ptr<AdProvider> Create() const { return factory_(); }

private:
    std::string name_;
    Factory factory_;
};

// The one class object of provider type P (P needs a constructor without arguments).
template <class P>
const AdProviderClass& ProviderClassOf(const char* name) {
    static const AdProviderClass cls(name, [] { return std::make_shared<P>(); });
    return cls;
}
