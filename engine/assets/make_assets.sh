#!/usr/bin/env bash
# Regenerates the stand-in engine's pictures (committed beside this script) with ImageMagick.
# Backgrounds: soft gradients with the service's logo in the top band (the transaction screen leaves
# the top 13.5 % of its height free for it), portrait 450x800 and landscape 800x450, light and dark.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
[ -f "$font" ] || font=DejaVu-Sans-Bold
png_opts=(-strip -define png:exclude-chunks=date,time -define png:compression-level=9)

# background NAME W H TOP BOTTOM ACCENT TEXTCOLOUR MARK LABEL
background() {
    local name=$1 w=$2 h=$3 top=$4 bottom=$5 accent=$6 text=$7 mark=$8 label=$9
    local band=$((h * 135 / 1000)) r cx cy pt
    r=$((band * 30 / 100)); cx=$((w / 2 - r - band * 55 / 100)); cy=$((band / 2 + 2)); pt=$((band * 36 / 100))
    convert -size "${w}x${h}" "gradient:${top}-${bottom}" \
        \( -size "${w}x${h}" xc:none -fill "${accent}" -draw "fill-opacity 0.07 circle $((w * 9 / 10)),$((h * 8 / 10)) $((w * 9 / 10 + h / 3)),$((h * 8 / 10))" \
           -draw "fill-opacity 0.05 circle $((w / 12)),$((h * 95 / 100)) $((w / 12 + h / 4)),$((h * 95 / 100))" \) -composite \
        -fill "${accent}" -draw "circle ${cx},${cy} $((cx + r)),${cy}" \
        -font "$font" -pointsize $((r * 13 / 10)) -fill white -gravity NorthWest \
        -annotate "+$((cx - r * 4 / 10))+$((cy - r * 8 / 10))" "${mark}" \
        -pointsize "${pt}" -fill "${text}" -annotate "+$((cx + r + band / 6))+$((cy - pt * 62 / 100))" "${label}" \
        "${png_opts[@]}" "PNG24:${name}"
}

for orient in portrait landscape; do
    if [ $orient = portrait ]; then w=450; h=800; else w=800; h=450; fi
    background nordbank-$orient-light.png $w $h '#E1F0FA' '#FFFFFF' '#0277A6' '#0B3954' N Nordbank
    background nordbank-$orient-dark.png $w $h '#0E2233' '#1B2A3A' '#4FB3E8' '#E6F2FA' N Nordbank
    background civitas-$orient-light.png $w $h '#E6F4EA' '#FBFDFB' '#2E7D32' '#1B4D20' C Civitas
    background portal-$orient-light.png $w $h '#FFF1E6' '#FFFFFF' '#D9541E' '#5A2A12' P 'Tarvossa Portal'
    background portal-$orient-dark.png $w $h '#2A1A12' '#1E1E24' '#F08A4B' '#FBE9DD' P 'Tarvossa Portal'
done

# Pictures for image data fields: a spending chart and a document preview.
convert -size 360x180 xc:'#FFFFFF' -fill '#ECEFF1' -draw 'rectangle 0,150 360,151' \
    -fill '#0277A6' -draw 'roundrectangle 30,90 70,150 4,4' -draw 'roundrectangle 100,60 140,150 4,4' \
    -draw 'roundrectangle 170,110 210,150 4,4' -draw 'roundrectangle 240,40 280,150 4,4' \
    -fill '#F9A825' -draw 'roundrectangle 310,20 350,150 4,4' \
    -font "$font" -pointsize 14 -fill '#37474F' -annotate +30+22 'Spending last 5 months' \
    "${png_opts[@]}" PNG24:chart.png
convert -size 240x300 xc:'#F5F5F5' -fill white -stroke '#B0BEC5' -draw 'rectangle 20,15 220,285' -stroke none \
    -fill '#2E7D32' -draw 'rectangle 40,35 120,45' -fill '#90A4AE' \
    -draw 'rectangle 40,65 200,70' -draw 'rectangle 40,80 190,85' -draw 'rectangle 40,95 200,100' \
    -draw 'rectangle 40,110 170,115' -draw 'rectangle 40,140 200,145' -draw 'rectangle 40,155 180,160' \
    -fill '#2E7D32' -draw 'circle 170,240 170,262' -fill white -font "$font" -pointsize 22 -annotate +162+248 '§' \
    "${png_opts[@]}" PNG24:document.png
ls -l ./*.png
