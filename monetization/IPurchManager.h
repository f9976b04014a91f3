#pragma once
#include <string>

#include "engine/Action.h"

// A store back end behind the purchase facade.
class IPurchManager {
public:
    using PurchCallback = eng::Action<bool, std::string>;
    using CheckCallback = eng::Action<bool>;
    virtual ~IPurchManager() = default;
    virtual void Init() = 0;
    // Buys product id; callback(isOk, id) once the store reports it paid.
    virtual void Purch(const std::string& id, const PurchCallback& callback) = 0;
    virtual void CheckGoodsIsPurch(const std::string& id, const CheckCallback& callback) = 0;
    virtual void AddGoodPurch(const std::string& id, const CheckCallback& callback) = 0;
    virtual int GetCost(const std::string& id) = 0;
};
