#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/Result.h"

class ISecretStore;

// The seller's private key lives only in the secret store; seller profiles, queued packs and
// queue rows keep the reference "secret:tax-key-<fingerprint>". The fingerprint is made from the
// key's public half, so one key is one entry however often, and in whatever form, it is loaded.

enum class TaxKeyError
{
    NotAKey = 1,
    StoreFailed,
    NotFound,
};

// Checks the text as an RSA private key and keeps it in the store; gives back the reference.
Durvan::Result<QString> EncodePrivateKeyText(ISecretStore &store, const QString &text);
// The key text (PEM) kept under the reference.
Durvan::Result<QByteArray> DecodePrivateKeyText(ISecretStore &store, const QString &reference);
