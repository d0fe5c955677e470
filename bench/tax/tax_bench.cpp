#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <ctime>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include "tax/LevycoreApiClient.h"
#include "tax/LevycoreCrypto.h"
#include "tax/LevycoreNormal.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A fresh 2048-bit key pair: private PEM and public PEM.
std::pair<QByteArray, QByteArray> makeKeyPair()
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    BIO *priv = BIO_new(BIO_s_mem());
    BIO *pub = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_PUBKEY(pub, key);
    char *data = nullptr;
    const long privLength = BIO_get_mem_data(priv, &data);
    QByteArray privatePem(data, privLength);
    const long pubLength = BIO_get_mem_data(pub, &data);
    QByteArray publicPem(data, pubLength);
    BIO_free(priv);
    BIO_free(pub);
    EVP_PKEY_free(key);
    return {privatePem, publicPem};
}

const std::pair<QByteArray, QByteArray> &sellerKeys()
{
    static const auto keys = makeKeyPair();
    return keys;
}

const std::pair<QByteArray, QByteArray> &serverKeys()
{
    static const auto keys = makeKeyPair();
    return keys;
}

// An invoice of the usual size: a header and five lines.
TLCInvoiceDto sampleInvoice()
{
    TLCInvoiceDto invoice;
    invoice.InitByDefaultValue();
    invoice.header.inty = 1;
    invoice.header.inp = 1;
    invoice.header.ins = 1;
    invoice.header.tins = u"14003778990"_s;
    invoice.header.tob = 2;
    invoice.header.setm = 1;
    invoice.SetNO(1001);
    invoice.SetDateAndTaxid(u"A1B2C3"_s, u"1403/05/12"_s, 10, 30);
    for (int i = 0; i < 5; ++i)
    {
        TLCInvoiceBodyDto &line = invoice.AddBody();
        line.sstid = u"2710000138624"_s;
        line.sstt = u"کالای نمونه "_s + QString::number(i);
        line.am = 2 + i;
        line.fee = 1500000;
        line.vra = 10;
    }
    invoice.Calculate(true);
    return invoice;
}

std::unique_ptr<TLCTaxApiClient> makeClient()
{
    auto client = std::make_unique<TLCTaxApiClient>(u"A1B2C3"_s, sellerKeys().first, TLCClientType::ctSELF_TSP,
                                                    u"https://tp.tax.gov.ir/req/api/"_s);
    TLCServerInformationModel info;
    TLCKeyDto key;
    key.key = QString::fromLatin1(serverKeys().second);
    key.id = u"key-1"_s;
    info.publicKeys.append(key);
    client->setServerInformation(info);
    return client;
}
} // namespace

// The whole invoice packet: data signature, XOR, AES-GCM, RSA-OAEP of the key, request signature
// and the envelope's JSON text. 2,000 packets; "packets/s" is the figure of the goal, by the CPU
// time the packets took, as "openssl speed" counts its own.
static void BM_InvoicePacket(benchmark::State &state)
{
    const auto client = makeClient();
    const TLCInvoiceDto invoice = sampleInvoice();
    const TLCPacket packet = client->PacketDtoBuilder(QJsonValue(), u"INVOICE.V01"_s, QString(), QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(client->BuildAsyncRequest(packet, &invoice, u"self-tsp/async/normal-enqueue"_s, true,
                                                           true));
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InvoicePacket)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The yardstick of the goal, taken in the same run: what "openssl speed rsa2048" signs a second
// on this machine, and the packets a second the goal asks for (90 % of half of it: two
// signatures a packet).
static void BM_OpensslSpeedRsa2048(benchmark::State &state)
{
    double signs = 0;
    for (auto _ : state)
    {
        QProcess openssl;
        openssl.start(u"openssl"_s, {u"speed"_s, u"-mr"_s, u"-seconds"_s, u"3"_s, u"rsa2048"_s});
        openssl.waitForFinished(120000);
        // "+F2:<index>:2048:<signs a second>:<verifies a second>" (older releases gave seconds a
        // signature instead, always below 1)
        const QRegularExpressionMatch line = QRegularExpression(u"\\+F2:\\d+:2048:([0-9.e+-]+):"_s)
                                                 .match(QString::fromLatin1(openssl.readAllStandardOutput()));
        const double value = line.hasMatch() ? line.captured(1).toDouble() : 0;
        signs = value >= 1 ? value : value > 0 ? 1.0 / value : 0;
    }
    state.counters["openssl signs/s"] = signs;
    state.counters["goal packets/s"] = signs / 2 * 0.9;
}
BENCHMARK(BM_OpensslSpeedRsa2048)->Iterations(1)->Unit(benchmark::kMillisecond);

// The goal on a busy machine: packets and bare signatures (a prepared RSA-2048 signature of a
// 32-byte digest, what "openssl speed" times) in turns, so that both see the same load; the ratio
// of packets to half the signatures is the figure the goal of 90 % is about.
static void BM_PacketsAgainstBareSigns(benchmark::State &state)
{
    const auto client = makeClient();
    const TLCInvoiceDto invoice = sampleInvoice();
    const TLCPacket packet = client->PacketDtoBuilder(QJsonValue(), u"INVOICE.V01"_s, QString(), QString());
    EVP_PKEY *key = nullptr;
    BIO *bio = BIO_new_mem_buf(sellerKeys().first.constData(), static_cast<int>(sellerKeys().first.size()));
    PEM_read_bio_PrivateKey(bio, &key, nullptr, nullptr);
    BIO_free(bio);
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_sign_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha256());
    const unsigned char digest[32] = {1, 2, 3};
    unsigned char signature[512];
    const auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
    double packetTime = 0;
    double signTime = 0;
    int packets = 0;
    int signs = 0;
    for (auto _ : state)
    {
        double start = cpuSeconds();
        for (int i = 0; i < 25; ++i)
            benchmark::DoNotOptimize(client->BuildAsyncRequest(packet, &invoice, u"self-tsp/async/normal-enqueue"_s,
                                                               true, true));
        packetTime += cpuSeconds() - start;
        packets += 25;
        start = cpuSeconds();
        for (int i = 0; i < 50; ++i)
        {
            size_t length = sizeof signature;
            EVP_PKEY_sign(ctx, signature, &length, digest, sizeof digest);
        }
        signTime += cpuSeconds() - start;
        signs += 50;
    }
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    const double packetRate = packets / packetTime;
    const double signRate = signs / signTime;
    state.counters["packets/s"] = packetRate;
    state.counters["bare signs/s"] = signRate;
    state.counters["of goal"] = packetRate / (signRate / 2 * 0.9);
}
BENCHMARK(BM_PacketsAgainstBareSigns)->Iterations(40)->Unit(benchmark::kMillisecond);

// The RSA work of one packet on its own, with the keys read once as the client reads them: two
// signatures and one OAEP encryption.
static void BM_RsaWorkOfOnePacket(benchmark::State &state)
{
    const QByteArray text(900, 'x');
    const TLCRsaKey seller = TLCRsaKey::PrivateFromText(sellerKeys().first);
    const TLCRsaKey server = TLCRsaKey::PublicFromText(serverKeys().second);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(seller.Sign(text, TRSAAlgorithm::RS256));
        benchmark::DoNotOptimize(seller.Sign(text, TRSAAlgorithm::RS256));
        benchmark::DoNotOptimize(TLCPacketCrypto::EncryptSymmetricKey(QByteArray(64, 'a'), server));
    }
}
BENCHMARK(BM_RsaWorkOfOnePacket)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Everything but the RSA work: JSON text, normalisation, XOR and AES-GCM.
static void BM_PacketWithoutRsa(benchmark::State &state)
{
    const auto client = makeClient();
    const TLCInvoiceDto invoice = sampleInvoice();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(NormalDto(invoice, std::nullopt));
        benchmark::DoNotOptimize(client->EncryptPacketData(invoice.AsJson()));
    }
}
BENCHMARK(BM_PacketWithoutRsa)->Iterations(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
