#!/usr/bin/env bash
# Writes a deployment file whose every environment points at one local test back end, with the
# stand's realm, client and secret (teststand/fixtures/auth/client.json) and domain words that
# give the stand's logins.
#   scripts/write-deployment.sh <file> <stand origin> [vesk]
# <stand origin>: http://127.0.0.1:PORT (http only on 127.0.0.1, [::1] or localhost) or https://host[:port].
# "vesk" names the Vesk package as the installed one, so that the program runs that flavour.
# The program reads the file from beside itself, or from $LUMO_DEPLOYMENT_FILE.
set -euo pipefail

usage() {
  echo "usage: $0 <file> <stand origin> [vesk]" >&2
  exit 2
}
[ $# -ge 2 ] && [ $# -le 3 ] || usage
file=$1
origin=${2%/}
flavour=${3:-main}
[ "$flavour" = main ] || [ "$flavour" = vesk ] || usage

port='(:[0-9]{1,5})?'
if ! [[ $origin =~ ^https://[A-Za-z0-9.-]+$port$ || $origin =~ ^http://(127\.0\.0\.1|localhost|\[::1\])$port$ ]]; then
  echo "write-deployment: '$origin' is not an origin such as http://127.0.0.1:8080" \
       "(http only for a loopback host, no path)" >&2
  exit 2
fi

b64() { printf '%s' "$1" | base64 -w0; }

# The stand's sign-in client, so that the program's token requests are the ones it accepts. Read
# by the shell itself: every test of the back end runs this script, and each program it starts is
# slow on a busy machine.
here=${BASH_SOURCE[0]%/*}
[ "$here" = "${BASH_SOURCE[0]}" ] && here=.
client_file="$here/../teststand/fixtures/auth/client.json"
realm= client= secret=
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line =~ ^[[:space:]]*\"(realm|clientId|clientSecret)\":[[:space:]]*\"([^\"]*)\" ]]; then
    case ${BASH_REMATCH[1]} in
      realm) [ -n "$realm" ] || realm=${BASH_REMATCH[2]} ;;
      clientId) [ -n "$client" ] || client=${BASH_REMATCH[2]} ;;
      clientSecret) [ -n "$secret" ] || secret=${BASH_REMATCH[2]} ;;
    esac
  fi
done < "$client_file"
for name in realm client secret; do
  if [ -z "${!name}" ]; then
    echo "write-deployment: no ${name/client/clientId} in $client_file" >&2
    exit 1
  fi
done

# The origin is encoded once; the fixed texts below are written encoded, for the same reason.
origin64=$(b64 "$origin")
client64=$(b64 "$client")

vesk_package=invalid.example.vesk
package=invalid.example.mainhall
[ "$flavour" = vesk ] && package=$vesk_package

tmp=$(mktemp "${file}.XXXXXX")
trap 'rm -f "$tmp"' EXIT
cat > "$tmp" <<JSON
{
  "_about": "Test deployment: every environment is the local test back end $origin.",
  "environments": {
    "prod": {"origin": "$origin64", "clientSecret": "$secret", "realm": "$realm"},
    "fakeProd": {"origin": "$origin64", "clientSecret": "$secret", "realm": "$realm"},
    "dev": {"origin": "$origin64", "clientSecret": "$secret", "realm": "$realm"},
    "mtest": {"origin": "$origin", "realm": "$realm"},
    "vesk": {"origin": "$origin64", "realm": "$realm", "clientId": "$client"},
    "veskProd": {"origin": "$origin64", "realm": "$realm", "clientId": "$client"},
    "custom": {"origin": "$origin"}
  },
  "mainClientId": "$client64",
  "veskClientSecret": "$secret",
  "_loginDomains": "The stand's logins: ivan.petrov + ГО is ivan.petrov@go.lumo.test, + РФ @rf.lumo.test, + Корвейн @lumo-corvane.test.",
  "loginDomains": {
    "goPrefix": "go.", "goSuffix": ".test",
    "rfPrefix": "rf.", "rfSuffix": ".test",
    "corvaneSuffix": "-corvane.test",
    "fakeProdCorvaneSuffix": ".test"
  },
  "_texts": "Base64 of: lumo, corvane, invalid.example.mainhall, Пример-Страхование, https://www.example.invalid, АО «Пример», Университет Пример, Светлица, Номер банковской карты, Пример-Плаза (Пресненская наб., 10), Пример-Тауэр (ул. Лесная, 5), Пример-Парк (Ленинградский пр-т, 39) и Пример-Химки (г. Химки, ул. Заводская, 2).",
  "texts": {
    "domain": "bHVtbw==",
    "corvaneDomain": "Y29ydmFuZQ==",
    "androidBundleId": "aW52YWxpZC5leGFtcGxlLm1haW5oYWxs",
    "insuarance": "0J/RgNC40LzQtdGALdCh0YLRgNCw0YXQvtCy0LDQvdC40LU=",
    "urlForVcard": "aHR0cHM6Ly93d3cuZXhhbXBsZS5pbnZhbGlk",
    "organizationForVcard": "0JDQniDCq9Cf0YDQuNC80LXRgMK7",
    "universityAppName": "0KPQvdC40LLQtdGA0YHQuNGC0LXRgiDQn9GA0LjQvNC10YA=",
    "yourIdeas": "0KHQstC10YLQu9C40YbQsA==",
    "cardNumber": "0J3QvtC80LXRgCDQsdCw0L3QutC+0LLRgdC60L7QuSDQutCw0YDRgtGL",
    "passBlockOfficeSites": "0J/RgNC40LzQtdGALdCf0LvQsNC30LAgKNCf0YDQtdGB0L3QtdC90YHQutCw0Y8g0L3QsNCxLiwgMTApLCDQn9GA0LjQvNC10YAt0KLQsNGD0Y3RgCAo0YPQuy4g0JvQtdGB0L3QsNGPLCA1KSwg0J/RgNC40LzQtdGALdCf0LDRgNC6ICjQm9C10L3QuNC90LPRgNCw0LTRgdC60LjQuSDQv9GALdGCLCAzOSkg0Lgg0J/RgNC40LzQtdGALdCl0LjQvNC60LggKNCzLiDQpdC40LzQutC4LCDRg9C7LiDQl9Cw0LLQvtC00YHQutCw0Y8sIDIp"
  },
  "apps": {
    "zanth": {"title": "Мэйнхолле", "webAddress": "https://web.example.invalid", "appName": "example-mainhall"},
    "vesk": {"title": "Вескполис", "webAddress": "https://web.vesk.example.invalid", "appName": "example-vesk",
             "packageId": "$vesk_package"}
  },
  "package": {"name": "$package"},
  "basePhoneNumber": "70000000000",
  "marketPlaceLogin": "pix-demo5",
  "_knownChannels": "The stand's worlds hold these channels as public rooms under these ids.",
  "knownChannels": {
    "agrotechNews": "!agrotechNews:lumo.test", "sport": "!sport:lumo.test",
    "norvelRodnoe": "!norvelRodnoe:lumo.test", "norvelZaGorodom": "!norvelZaGorodom:lumo.test",
    "weAreDigital": "!weAreDigital:lumo.test", "marketPlaceChannel": "!marketPlaceChannel:lumo.test",
    "veskBestEmployers": "!veskBestEmployers:lumo.test", "veskBestInterships": "!veskBestInterships:lumo.test",
    "veskCompetitions": "!veskCompetitions:lumo.test", "veskCreativeProjects": "!veskCreativeProjects:lumo.test"
  },
  "_links": "The student portal and the recruiting site are origins: the program adds their pages' paths.",
  "links": {"studentPortal": "$origin", "recruiting": "$origin",
            "travel": "$origin/travel/search/?region=RU-MOW,RU-SPE,RU-KDA,RU-KLU&category=eco,family,active&certificate=1&utm_source=lumo&utm_medium=app&utm_campaign=services&utm_content=tile&utm_term=travel",
            "travelTitle": "Свои Края"},
  "portals": {
    "intranet": "$origin/portal",
    "learning": "$origin/learning",
    "serviceDesk": "$origin/servicedesk",
    "insurerAccount": "$origin/insurer"
  },
  "veskPopularMaterials": {
    "universityMap": "https://maps.example.invalid/maps/-/CDqYJWKO",
    "campuses": "https://university.example.invalid/about/kampusy-i-rezhim-raboty.php",
    "freshmanMemo": "https://university.example.invalid/abiturient/pamyatka-pervokursnika.php",
    "adminContacts": "http://www.university.example.invalid/about/contacts.php",
    "university": "http://www.university.example.invalid/about/index.php"
  },
  "_goodDeedsHrContacts": "The two HR people the good deeds page names, by the login part before the go domain: two of the stand's employees.",
  "goodDeedsHrContacts": {"first": {"name": "Котова Вера", "login": "user03"},
                          "second": {"name": "Белова Жанна", "login": "user07"}},
  "scoreSupportMailboxes": {"msb": "score-msb@lumo.test", "retail": "score-retail@lumo.test"},
  "insurers": {
    "medical": {"name": "Пример Страхование", "site": "https://insurer.example.invalid",
                "hotline": "8 800 000-00-00", "travelShop": "https://insurer.example.invalid/travel",
                "representativeMail": "dms-one@insurer.example.invalid",
                "secondRepresentativeMail": "dms-two@insurer.example.invalid"},
    "group": {"headOfLossSettlement": "Иванова Мария Сергеевна", "phone": "8 (495) 000-00-00",
              "extension": "1234", "mail": "claims@group-insurer.example.invalid"}
  },
  "crashReports": {"dsn": "$origin/crash-reports/api/v1/reports"},
  "_calls": "Calls gather ICE candidates on loopback only and send a test pattern in place of the camera.",
  "callIceLocalAddresses": ["127.0.0.1"],
  "callVideoTestSource": true,
  "_camera": "With no camera on the machine, the camera page shows the same test pattern.",
  "cameraFallback": "test-pattern"
}
JSON
mv "$tmp" "$file"
trap - EXIT
