#!/usr/bin/env bash
# A new employee's first start: anna.sokolova signs in with her SMS code and a new PIN, the splash
# greets her by name, the onboarding is due (her server setting says so): "Дальше" three times and
# "Приступим!" end it, the start-up goes on to the messenger and the welcome notification comes;
# the rail's home button opens the home page with the board and the company's channels, and a
# channel's card opens its room. The stand recorded exactly one save of the onboarding setting.
source "$(dirname "$0")/lib.sh"

ONBOARDING_TITLES=(
  "Планируйте встречи прямо в приложении"
  "Создавайте задачи и отслеживайте прогресс"
  "Оперативно решайте вопросы с тех поддержкой"
  "Следите за новостями компании"
)

flow() {
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in anna.sokolova 'Sokol#77spring'
  wait_location /login/sms-check
  wait_focus smsCodeField
  type_text 482915
  set_pin 24680

  wait_location /splash
  # The listing writes the greeting's line break as a space.
  wait_until 10 _reads SplashGreeting "Здравствуйте, Анна!" ||
    fail "the splash does not greet Anna: $(widgets SplashGreeting | tr '\n' '|')"
  wait_location /on-boarding
  local i
  for i in 0 1 2; do
    wait_until "$E2E_TIMEOUT" _carousel_shows "${ONBOARDING_TITLES[$i]}" ||
      fail "the onboarding does not show \"${ONBOARDING_TITLES[$i]}\": $(widgets OnBoardingCarousel | tr '\n' '|')"
    wait_until "$E2E_TIMEOUT" _reads OnBoardingMainButton "Дальше" ||
      fail "the onboarding's button does not read \"Дальше\" on page $((i + 1)): $(widgets OnBoardingMainButton)"
    click_widget OnBoardingMainButton
  done
  wait_until "$E2E_TIMEOUT" _carousel_shows "${ONBOARDING_TITLES[3]}" ||
    fail "\"Дальше\" did not bring the last page: $(widgets OnBoardingCarousel | tr '\n' '|')"
  wait_until "$E2E_TIMEOUT" _reads OnBoardingMainButton "Приступим!" ||
    fail "the last page's button does not read \"Приступим!\": $(widgets OnBoardingMainButton)"
  click_widget OnBoardingMainButton

  wait_location /messenger
  wait_until 20 _notified "Добро пожаловать в команду!" ||
    fail "no welcome notification: $(notifications) calls"

  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home
  wait_until "$E2E_TIMEOUT" _reads HomeDashboardSectionZanth "Моя доска" || fail "no \"Моя доска\" on the home page"
  wait_until "$E2E_TIMEOUT" _reads HomeChannelsSection "Популярные каналы" ||
    fail "no \"Популярные каналы\" on the home page"
  open_channel_card "Новости агротеха"
  # Room paths write the id's ":" as "--".
  wait_location '/messenger/room/!agrotechNews--lumo.test'

  local saves
  saves=$(stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" |
    jq -c '[.[] | select(.method == "PATCH") | .body | fromjson | select(.paramGroup == "ONBOARDING")]')
  echo "e2e: onboarding saves $saves"
  jq -e 'length == 1 and .[0] == {"serviceName": "mobile-app", "paramGroup": "ONBOARDING",
    "params": {"MAIN_ON_BOARDING": "1"}}' <<< "$saves" > /dev/null ||
    fail "the stand did not record exactly one save of the onboarding setting: $saves"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
  no_crash_in_log
}

# _reads NAME TEXT: a shown widget of that object name reads TEXT among its texts.
_reads() {
  widgets "$1" | grep -qF "$2"
}

# _carousel_shows TITLE: the onboarding's carousel is named by the title of the page it shows.
_carousel_shows() {
  widgets OnBoardingCarousel | grep -qF "name=${1// /_} "
}

_notified() {
  local count i
  count=$(notifications)
  for ((i = 0; i < count; i++)); do
    notification "$i" | grep -qF "$1" && return 0
  done
  return 1
}

# open_channel_card TITLE: the wheel brings the home page's card up to the list's middle, and a
# click opens it.
open_channel_card() {
  local list card i
  list=$(at HomePageSections)
  [ -n "$list" ] || fail "the home page shows no list of sections"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 40); do
    card=$(at @idHomeChannelCard "$1")
    [ -n "$card" ] || fail "no card \"$1\""
    [ "${card#* }" -le "${list#* }" ] && break
    xdotool click 5
    sleep 0.1
  done
  card=$(at @idHomeChannelCard "$1")
  [ -n "$card" ] || fail "no card \"$1\": $(widgets @idHomeChannelCard | sed 's/.*text=//' | tr '\n' '|')"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $card
  sleep 0.3
  xdotool click 1
}

e2e_main flow "$@"
