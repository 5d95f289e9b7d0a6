varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float radius;
uniform float resolution;

vec3 pair(float steps) {
    vec2 shift = vec2(steps * radius / resolution, 0.0);
    return texture2D(u_texture, v_texCoord - shift).rgb + texture2D(u_texture, v_texCoord + shift).rgb;
}

void main() {
    vec4 sharp = texture2D(u_texture, v_texCoord);
    vec4 blurred = vec4(sharp.rgb * 0.2270270270 + pair(1.0) * 0.1945945946 + pair(2.0) * 0.1216216216 +
                        pair(3.0) * 0.0540540541 + pair(4.0) * 0.0162162162, 1.0);
    vec4 color = mix(blurred, sharp, smoothstep(0.10, 0.30, v_texCoord.y));
    gl_FragColor = mix(color, blurred, smoothstep(0.70, 0.90, v_texCoord.y));
}
